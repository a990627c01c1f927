#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace pelmora::win {

// The common file dialogs of File > Open Flags... and File > Save Flags As...: the chosen full
// path, or nothing when the user cancelled. `initialFolder` may be empty; `suggested` is the
// path the save dialog offers.
std::optional<std::string> AskForFlagFileToOpen(HWND owner, const std::string& initialFolder);
std::optional<std::string> AskForFlagFileToSave(HWND owner, const std::string& suggested);

}  // namespace pelmora::win
