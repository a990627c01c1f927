#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Where the installer puts the user guide for the program at `executablePath`: index.html in
// share/doc/pelmoralog beside the program's bin folder, written with the path's own separator.
// Empty for a path without a folder.
std::string UserGuidePath(std::string_view executablePath);

// Why Help > Contents opened nothing when no guide is installed.
inline constexpr std::string_view kUserGuideMissing = "The user guide is not installed.";

// The message for a guide that could not be opened, and `reason` why.
std::string HelpLaunchFailureText(std::string_view reason);

}  // namespace pelmora
