#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <string>

#include "session/list_columns.h"

namespace pelmora {
class RecordRows;
}

namespace pelmora::win {

// How the record list draws one row: the background of its selection and flag state (a flagged
// row is tinted), the flag image in the first column, each cell's text from the row source
// (clipped with an ellipsis, aligned as its column), and the focus rectangle. Works on whatever
// device context it is given.
class RecordRowPainter {
 public:
  // The side of the flag image, which a row must be tall enough to hold.
  static constexpr int kFlagImageSize = 16;

  struct Look {
    int rowHeight = 18;
    int horizontalOffset = 0;  // how far the columns are scrolled to the left
    std::array<int, kListColumnCount> columnWidths{};
    HIMAGELIST flagImages = nullptr;
    bool active = false;                     // the list has the keyboard focus
    COLORREF flagTint = RGB(255, 255, 255);  // behind a flagged row that is not selected
  };

  RecordRowPainter(HDC dc, const RecordRows& rows, const Look& look)
      : dc_(dc), rows_(rows), look_(look) {}

  void PaintRow(uint32_t row, int top, const RECT& client, bool selected, bool focused);

 private:
  // The mark of a record with a note, in the flag column's cell.
  void PaintNoteMark(const RECT& cell, COLORREF color);

  HDC dc_;
  const RecordRows& rows_;
  const Look& look_;
  std::string text_;  // reused for every cell
};

}  // namespace pelmora::win
