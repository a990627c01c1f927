#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The content of a mimeapps.list with desktopFile as the default application of mimeType: the
// key in the [Default Applications] group is added, or replaced when it names another
// application first. Every other line (other groups, comments, other keys, blank lines, their
// order and line endings) is kept byte for byte; an unchanged list comes back unchanged.
std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopFile);

}  // namespace pelmora
