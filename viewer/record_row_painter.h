#pragma once

#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QStyleOptionViewItem>
#include <cstdint>

class QHeaderView;
class QPainter;
class QRect;
class QWidget;

namespace pelmora {
class RecordRows;
}

// Draws one row of the record list in the platform style: the selection panel, the flag image,
// the texts of the columns that meet the area being painted, and the focus rectangle. Made once
// per paint event, so that what is the same for every row is worked out once.
class RecordRowPainter {
 public:
  // `active` is whether the list has the focus: without it the selection shows in the
  // inactive highlight, as a list that always shows its selection does.
  RecordRowPainter(QWidget* list, const QHeaderView& header, const pelmora::RecordRows& rows,
                   bool active);

  static Qt::Alignment alignmentOf(int column);
  // The mark of a record with a note, in the flag column's cell.
  static void paintNoteMark(QPainter& painter, const QRect& cell);

  void paint(QPainter& painter, uint32_t row, const QRect& rowRect, const QRect& dirty,
             bool selected, bool focused) const;

 private:
  void paintCells(QPainter& painter, uint32_t row, const QRect& rowRect, const QRect& dirty) const;

  QWidget* list_;
  const QHeaderView& header_;
  const pelmora::RecordRows& rows_;
  QStyleOptionViewItem base_;
  QPalette::ColorGroup group_;
  QFontMetrics metrics_;
  QColor flagTint_;  // background of a flagged row that is not selected
};
