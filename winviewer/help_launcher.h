#pragma once

#include <windows.h>

#include <string>

namespace pelmora::win {

// The user guide, index.html, where the installer puts it: share\doc\pelmoralog beside the
// program's bin folder. Empty when it is not there.
std::string HelpFilePath();

// Opens the guide with the program the system associates with HTML (the web browser); when that
// fails (no guide, or nothing opens it) reports "Failed to launch help." and why over `owner`.
void LaunchHelp(HWND owner);

// The caption of the application's message boxes.
inline constexpr char kAppCaption[] = "PelmoraLog";

// The application's own message box: OK, the exclamation icon, kAppCaption as caption.
void ShowAppMessage(HWND owner, const char* text);

}  // namespace pelmora::win
