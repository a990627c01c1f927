#pragma once

#include <windows.h>

namespace pelmora::win {

// The About box (template 100): the program's icon, name and version, OK. Modal over `owner`.
void ShowAboutBox(HWND owner);

}  // namespace pelmora::win
