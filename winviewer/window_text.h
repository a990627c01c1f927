#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pelmora::win {

// Every text the window shows or reads is UTF-8 inside the program; these cross into the wide
// window calls. The window's whole text, as UTF-8 (empty for no window).
std::string WindowTextUtf8(HWND window);
// Shows UTF-8 `text` as the window's text. False when the window refused it.
bool SetWindowTextUtf8(HWND window, std::string_view text);
// The same for the item `id` of a dialog.
std::string DialogItemTextUtf8(HWND dialog, int id);
bool SetDialogItemTextUtf8(HWND dialog, int id, std::string_view text);
// A message box whose text and caption are UTF-8; the button the user pressed.
int MessageBoxUtf8(HWND owner, std::string_view text, std::string_view caption, UINT style);

}  // namespace pelmora::win
