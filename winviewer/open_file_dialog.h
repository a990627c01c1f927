#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace pelmora::win {

// The common open-file dialog for log files, each required to exist; the chosen full paths (one
// or several chosen together), or none when the user cancelled. `initialFolder` may be empty.
std::vector<std::string> AskForLogFiles(HWND owner, const std::string& initialFolder);

// The folder dialog for File > Open Folder...; the chosen folder's full path, or nothing when
// the user cancelled or the dialog could not be shown.
std::optional<std::string> AskForLogFolder(HWND owner, const std::string& initialFolder);

}  // namespace pelmora::win
