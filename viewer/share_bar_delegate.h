#pragma once

#include <QStyledItemDelegate>

#include "session/top_values_table.h"

// Draws a Top Values row's bar in the highlight colour where the table says it goes.
class ShareBarDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  ShareBarDelegate(const pelmora::TopValuesTable& values, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const pelmora::TopValuesTable& values_;
};
