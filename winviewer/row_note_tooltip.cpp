#include "winviewer/row_note_tooltip.h"

#include <commctrl.h>

#include "logmodel/wide_text.h"
#include "session/record_rows.h"

namespace pelmora::win {

RowNoteTooltip::~RowNoteTooltip() {
  // The list owns the tip: when the list went first, the tip went with it.
  if (tooltip_ != nullptr && IsWindow(tooltip_)) {
    DestroyWindow(tooltip_);
  }
}

void RowNoteTooltip::Attach(HWND list) {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ == nullptr) {
    return;  // the notes still show as their marks
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = list;
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // A long note wraps instead of running off the screen.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 500);
}

void RowNoteTooltip::MovedOver(int64_t row) {
  if (row != row_ && tooltip_ != nullptr) {
    row_ = row;
    SendMessageW(tooltip_, TTM_POP, 0, 0);
  }
}

bool RowNoteTooltip::Answer(const NMHDR& notice, const RecordRows* rows, int64_t row) {
  if (tooltip_ == nullptr || notice.hwndFrom != tooltip_ || notice.code != TTN_GETDISPINFOW) {
    return false;
  }
  const std::string* note =
      rows != nullptr && row >= 0 ? rows->RowNote(static_cast<uint32_t>(row)) : nullptr;
  // An empty text shows no tip at all.
  text_ = note != nullptr ? WideFromUtf8(*note) : std::wstring();
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&notice));
  info->lpszText = text_.data();
  return true;
}

}  // namespace pelmora::win
