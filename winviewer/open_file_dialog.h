#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace pelmora::win {

// The common open-file dialog for a log file, the file required to exist; the chosen full path,
// or nothing when the user cancelled. `initialFolder` may be empty.
std::optional<std::string> AskForLogFile(HWND owner, const std::string& initialFolder);

}  // namespace pelmora::win
