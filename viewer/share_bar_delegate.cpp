/*
 * Paints a Top Values cell the standard way, then puts the row's share bar over it, at the place
 * and size the TopValuesTable works out from the row index and the cell rect.
 */
#include "viewer/share_bar_delegate.h"

#include <QPainter>

ShareBarDelegate::ShareBarDelegate(const pelmora::TopValuesTable& values, QObject* parent)
    : QStyledItemDelegate(parent), values_(values) {}

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QRect& cell = option.rect;
  const pelmora::PixelRect bar = values_.BarIn(static_cast<std::size_t>(index.row()),
                                               {cell.x(), cell.y(), cell.width(), cell.height()});
  // When the table returns an empty rect, only the standard cell painting remains.
  if (!bar.Empty()) {
    painter->fillRect(bar.left, bar.top, bar.width, bar.height,
                      option.palette.color(QPalette::Highlight));
  }
}
