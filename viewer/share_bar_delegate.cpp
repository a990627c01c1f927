#include "viewer/share_bar_delegate.h"

#include <QPainter>
#include <algorithm>

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const double fraction = std::clamp(index.data(Qt::UserRole).toDouble(), 0.0, 1.0);
  QRect bar = option.rect.adjusted(2, 3, -2, -3);
  bar.setWidth(static_cast<int>(bar.width() * fraction));
  if (bar.width() > 0) {
    painter->fillRect(bar, option.palette.color(QPalette::Highlight));
  }
}
