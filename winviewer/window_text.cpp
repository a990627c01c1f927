/*
 * Carries the program's UTF-8 text across the wide Win32 window, dialog-item and message-box
 * calls, converting with WideFromUtf8 on the way in and Utf8FromWide on the way out.
 */
#include "winviewer/window_text.h"

#include <algorithm>

#include "logmodel/wide_text.h"

namespace pelmora::win {

std::string WindowTextUtf8(HWND window) {
  if (window == nullptr) {
    return {};
  }
  // Should the text grow between the two calls, what fits is taken.
  const int length = GetWindowTextLengthW(window);
  // One extra character leaves room for the terminator that GetWindowTextW writes; a negative
  // length is clamped to zero.
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  // Trims to what was actually copied, so a failed copy returns empty text.
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return Utf8FromWide(text);
}

bool SetWindowTextUtf8(HWND window, std::string_view text) {
  return SetWindowTextW(window, WideFromUtf8(text).c_str()) != 0;
}

// A missing item gives a null handle, which WindowTextUtf8 turns into empty text.
std::string DialogItemTextUtf8(HWND dialog, int id) {
  return WindowTextUtf8(GetDlgItem(dialog, id));
}

bool SetDialogItemTextUtf8(HWND dialog, int id, std::string_view text) {
  return SetDlgItemTextW(dialog, id, WideFromUtf8(text).c_str()) != 0;
}

int MessageBoxUtf8(HWND owner, std::string_view text, std::string_view caption, UINT style) {
  return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
}

}  // namespace pelmora::win
