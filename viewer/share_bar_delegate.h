#pragma once

#include <QStyledItemDelegate>

// Draws a Top Values row's bar: the highlight colour across the fraction of the cell that the
// item's Qt::UserRole value (0 to 1) gives.
class ShareBarDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
