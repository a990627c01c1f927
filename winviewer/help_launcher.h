#pragma once

#include <windows.h>

#include <string>

namespace pelmora::win {

// The help file named after the running executable, with the extension ".CHM".
std::string HelpFilePath();

// Opens the help file with the program the system associates with it; when that fails (there is
// no help file, or nothing opens it) reports "Failed to launch help." over `owner`.
void LaunchHelp(HWND owner);

// The application's own message box: OK, the exclamation icon, the program's name as caption.
void ShowAppMessage(HWND owner, const char* text);

// The executable's file name without folder and extension ("pelmoralog").
std::string ApplicationName();

}  // namespace pelmora::win
