/*
 * Paints one record-list row into the given device context: the full-width background first, then
 * each visible column's cell, then the focus rectangle over them. Row state and cell text come
 * from the row source, while sizes, scroll offset and colours come from the Look. Both are held by
 * reference and must outlive the painter.
 */
#include "winviewer/record_row_painter.h"

#include <algorithm>

#include "logmodel/wide_text.h"
#include "session/column_chooser.h"
#include "session/record_rows.h"

namespace pelmora::win {

namespace {

// Index of the image drawn for a flagged row in the Look's image list.
constexpr int kFlagImage = 1;

}  // namespace

void RecordRowPainter::PaintNoteMark(const RECT& cell, COLORREF color) {
  // A folded corner at the cell's top right, in the row's text colour: beside the flag, never
  // over it.
  const int ear = std::max<int>(4, (cell.bottom - cell.top) / 3);
  const POINT corner{cell.right - 2, cell.top + 1};
  const POINT triangle[3] = {{corner.x - ear, corner.y}, corner, {corner.x, corner.y + ear}};
  const HBRUSH brush = CreateSolidBrush(color);
  const HPEN pen = CreatePen(PS_SOLID, 1, color);
  // Draws only when both objects exist; each one is deleted on its own, so a half-made pair does
  // not leak.
  if (brush != nullptr && pen != nullptr) {
    const HGDIOBJ oldBrush = SelectObject(dc_, brush);
    const HGDIOBJ oldPen = SelectObject(dc_, pen);
    Polygon(dc_, triangle, 3);
    // The old objects go back before DeleteObject, since GDI objects still selected into a DC are
    // not to be deleted.
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
  }
  if (pen != nullptr) {
    DeleteObject(pen);
  }
  if (brush != nullptr) {
    DeleteObject(brush);
  }
}

void RecordRowPainter::PaintRow(uint32_t row, int top, const RECT& client, bool selected,
                                bool focused) {
  // As the list control with "show selection always": the highlight stays, greyed, without focus.
  const bool flagged = rows_.RowFlagged(row).value_or(false);
  const int background = !selected ? COLOR_WINDOW : look_.active ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
  const int foreground = selected && look_.active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  RECT line{client.left, top, client.right, top + look_.rowHeight};
  if (rows_.RowTinted(row, selected)) {
    // Opaque ExtTextOutW with no text fills the rectangle in the background colour without making
    // a brush.
    SetBkColor(dc_, look_.flagTint);
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
  } else {
    FillRect(dc_, &line, GetSysColorBrush(background));
  }
  SetTextColor(dc_, GetSysColor(foreground));

  int x = -look_.horizontalOffset;
  for (int column = 0; column < kListColumnCount; ++column) {
    const int width = look_.columnWidths[static_cast<std::size_t>(column)];
    const RECT cell{x, top, x + width, top + look_.rowHeight};
    // x advances before the skip checks, so a hidden or off-screen column still shifts the columns
    // after it.
    x += width;
    if (width <= 0 || cell.right <= client.left || cell.left >= client.right) {
      continue;
    }
    if (column == static_cast<int>(ListColumn::kFlag)) {
      if (look_.flagImages != nullptr && flagged) {
        // Centres the image vertically: an 18-pixel row and a 16-pixel image give a 1-pixel
        // offset.
        ImageList_Draw(look_.flagImages, kFlagImage, dc_, cell.left + 2,
                       top + (look_.rowHeight - kFlagImageSize) / 2, ILD_TRANSPARENT);
      }
      if (rows_.RowNote(row) != nullptr) {
        PaintNoteMark(cell, GetSysColor(foreground));
      }
      continue;
    }
    // A false return leaves the cell blank over the background already painted.
    if (!rows_.CellText(row, column, text_)) {
      continue;
    }
    RECT inner{cell.left + kCellPadding, cell.top, cell.right - kCellPadding, cell.bottom};
    const UINT align =
        kListColumns[static_cast<std::size_t>(column)].alignment == ColumnAlignment::kRight
            ? DT_RIGHT
            : DT_LEFT;
    // The session hands out cell text as UTF-8.
    const std::wstring wide = WideFromUtf8(text_);
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &inner,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (focused && look_.active) {
    DrawFocusRect(dc_, &line);
  }
}

}  // namespace pelmora::win
