#pragma once

#include <optional>
#include <string>

namespace pelmora {

// The user's base folders of the XDG base-directory rules: the variable when it holds an
// absolute path (a relative one is ignored, as the rules say), otherwise the default below the
// home folder. Nothing when no home folder can be found either.
std::optional<std::string> XdgDataHome();    // $XDG_DATA_HOME or ~/.local/share
std::optional<std::string> XdgConfigHome();  // $XDG_CONFIG_HOME or ~/.config

}  // namespace pelmora
