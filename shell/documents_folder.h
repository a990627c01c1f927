#pragma once

#include <optional>
#include <string>

namespace pelmora {

// The user's documents folder, where a file the user makes is expected to go first, in UTF-8.
// POSIX: XDG_DOCUMENTS_DIR of user-dirs.dirs in the configuration folder when it names a folder
// that exists, else the home folder. Windows: the Documents known folder. Nothing when the platform
// names none.
std::optional<std::string> DocumentsFolder();

}  // namespace pelmora
