#pragma once

#include <windows.h>

#include "session/window_update.h"

namespace pelmora::win {

// View > Encoding, built from the session's list when the window starts (the resource script
// knows the fixed commands only). Returns the submenu, which the menu bar owns.
HMENU AppendEncodingMenu(HMENU view);

// Puts the radio mark and the Auto label of the submenu where the session's answer says.
void ShowEncodingChoice(HMENU encodings, const WindowUpdate& update);

// Whether a command number is one of the submenu's.
bool IsEncodingCommand(int id);

}  // namespace pelmora::win
