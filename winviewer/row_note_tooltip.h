#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace pelmora {
class RecordRows;
}

namespace pelmora::win {

// The tooltip of the record list: over a row whose record has a note, the note. One tool covers
// the whole list; moving onto another row takes the shown tip down, so the next one is asked
// for afresh.
class RowNoteTooltip {
 public:
  RowNoteTooltip() = default;
  RowNoteTooltip(const RowNoteTooltip&) = delete;
  RowNoteTooltip& operator=(const RowNoteTooltip&) = delete;
  ~RowNoteTooltip();

  void Attach(HWND list);
  HWND Handle() const { return tooltip_; }
  // The mouse is over `row` (-1 for none).
  void MovedOver(int64_t row);
  // Answers the tooltip's TTN_GETDISPINFOW for the row under the mouse; whether it was its own.
  bool Answer(const NMHDR& notice, const RecordRows* rows, int64_t row);

 private:
  HWND tooltip_ = nullptr;
  int64_t row_ = -1;
  std::wstring text_;
};

}  // namespace pelmora::win
