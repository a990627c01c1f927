/*
 * Paints one record row per call in the platform's item-view style. The constructor works out,
 * once per paint event, what every row shares: the palette group, the flag tint mixed from the
 * base and highlight colours, and a style option stripped of hover and focus. paint() then draws
 * the row panel, the flag tint, the selection panel, the cell texts and the focus frame, in that
 * order. paintCells() reads the flag, the note and the texts from the RecordRows source, and draws
 * only the columns that meet the dirty area.
 */
#include "viewer/record_row_painter.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>
#include <algorithm>
#include <string>

#include "res/pelmora_resources.h"
#include "session/column_chooser.h"
#include "session/flag_tint.h"
#include "session/record_rows.h"

namespace {

// Pixels between the flag cell's left edge and the flag image.
constexpr int kFlagLeft = 2;
using pelmora::kCellPadding;

// InitPelmoraResources runs on every call, but the function-local static loads the pixmap only on
// the first call; every later paint shares that one image.
const QPixmap& FlagImage() {
  InitPelmoraResources();
  static const QPixmap image(QStringLiteral(":/flags/set.png"));
  return image;
}

}  // namespace

RecordRowPainter::RecordRowPainter(QWidget* list, const QHeaderView& header,
                                   const pelmora::RecordRows& rows, bool active)
    : list_(list),
      header_(header),
      rows_(rows),
      group_(!list->isEnabled() ? QPalette::Disabled
             : active           ? QPalette::Active
                                : QPalette::Inactive),
      metrics_(list->fontMetrics()) {
  const QColor base = list->palette().color(group_, QPalette::Base);
  const QColor highlight = list->palette().color(group_, QPalette::Highlight);
  // The tint is worked out from the current group's Base and Highlight colours, so it follows the
  // palette and the focus state.
  const pelmora::Rgb tint = pelmora::FlagTint(
      {static_cast<uint8_t>(base.red()), static_cast<uint8_t>(base.green()),
       static_cast<uint8_t>(base.blue())},
      {static_cast<uint8_t>(highlight.red()), static_cast<uint8_t>(highlight.green()),
       static_cast<uint8_t>(highlight.blue())});
  flagTint_ = QColor(tint.red, tint.green, tint.blue);
  base_.initFrom(list);
  // The widget's own focus and hover bits would otherwise show on every row; the focus is drawn
  // only on the focused row, in paint().
  base_.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  if (active) {
    // State_Active follows `active` rather than the window, so the selection shows in the inactive
    // colours while the list lacks the focus.
    base_.state |= QStyle::State_Active;
  } else {
    base_.state &= ~QStyle::State_Active;
  }
  base_.showDecorationSelected = true;  // full-row selection
  // Each row is styled as one whole item, not as a run of separate per-column items.
  base_.viewItemPosition = QStyleOptionViewItem::OnlyOne;
}

void RecordRowPainter::paint(QPainter& painter, uint32_t row, const QRect& rowRect,
                             const QRect& dirty, bool selected, bool focused) const {
  // The copy gives each row its own rect and selected bit, and leaves the shared option untouched.
  QStyleOptionViewItem option = base_;
  option.rect = rowRect;
  if (selected) {
    option.state |= QStyle::State_Selected;
  }
  QStyle* const style = list_->style();
  style->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, list_);
  // The tint goes over the plain row panel; for a selected row it is then covered by the selection
  // panel when the row source tints it at all.
  if (rows_.RowTinted(row, selected)) {
    painter.fillRect(rowRect, flagTint_);
  }
  if (selected) {
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, list_);
  }
  // The pen is set before the cells are painted because paintNoteMark fills its triangle in the
  // pen colour.
  painter.setPen(
      base_.palette.color(group_, selected ? QPalette::HighlightedText : QPalette::Text));
  paintCells(painter, row, rowRect, dirty);

  if (focused) {
    QStyleOptionFocusRect focus;
    focus.initFrom(list_);
    focus.rect = rowRect;
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    // The frame is told what lies under it, the highlight or the base, so that the style can
    // choose a colour that shows against it.
    focus.backgroundColor =
        base_.palette.color(group_, selected ? QPalette::Highlight : QPalette::Base);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, list_);
  }
}

void RecordRowPainter::paintCells(QPainter& painter, uint32_t row, const QRect& rowRect,
                                  const QRect& dirty) const {
  // One string is reused for every column, so its buffer is kept from cell to cell.
  std::string text;
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    const int width = header_.sectionSize(column);
    // sectionViewportPosition already allows for horizontal scrolling, so the cell's x lies in
    // viewport coordinates.
    const QRect cell(header_.sectionViewportPosition(column), rowRect.top(), width,
                     rowRect.height());
    // A hidden or zero-width section is skipped, and so is any cell outside the dirty area, so a
    // partial repaint reads no text for it.
    if (width <= 0 || !cell.intersects(dirty)) {
      continue;
    }
    if (column == static_cast<int>(pelmora::ListColumn::kFlag)) {
      // A row whose flag is unknown (an empty optional) is drawn as unflagged. The image is
      // centred vertically: in a cell 20 high, an image 16 high starts at top + 2.
      if (rows_.RowFlagged(row).value_or(false)) {
        const QPixmap& image = FlagImage();
        const QSize size = image.deviceIndependentSize().toSize();
        painter.drawPixmap(cell.left() + kFlagLeft,
                           cell.top() + (cell.height() - size.height()) / 2, image);
      }
      // The note mark is drawn after the flag, in the same cell.
      if (rows_.RowNote(row) != nullptr) {
        paintNoteMark(painter, cell);
      }
      continue;
    }
    // Every text cell of the row goes through the log's one-record cache.
    if (!rows_.CellText(row, column, text) || text.empty()) {
      continue;
    }
    const QString cellText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QRect textRect = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    // Eliding shapes the text once more; a text too short to overflow even in the widest
    // characters is drawn as it is.
    const bool fits = int64_t{cellText.size()} * metrics_.maxWidth() <= textRect.width();
    const QString shown =
        fits ? cellText : metrics_.elidedText(cellText, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, alignmentOf(column) | Qt::TextSingleLine, shown);
  }
}

void RecordRowPainter::paintNoteMark(QPainter& painter, const QRect& cell) {
  // A folded corner at the cell's top right, in the row's text colour: beside the flag, never
  // over it.
  const int ear = std::max(4, cell.height() / 3);
  // The corner sits one pixel inside the cell's top-right. In a cell 30 high the ear is 10 pixels;
  // in a cell 9 high, 9/3 is 3, which is raised to 4.
  const QPoint corner(cell.right() - 1, cell.top() + 1);
  const QPolygon triangle(
      {QPoint(corner.x() - ear, corner.y()), corner, QPoint(corner.x(), corner.y() + ear)});
  // save() and restore() keep the brush and the antialiasing from reaching the text of the
  // following cells.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(painter.pen().color());
  painter.drawPolygon(triangle);
  painter.restore();
}

Qt::Alignment RecordRowPainter::alignmentOf(int column) {
  // Numbers outside the list's columns are aligned left. kListColumns is indexed only after
  // IsListColumn has accepted the number.
  const bool right = pelmora::IsListColumn(column) &&
                     pelmora::kListColumns[static_cast<std::size_t>(column)].alignment ==
                         pelmora::ColumnAlignment::kRight;
  return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
