#pragma once

#include <string>

namespace pelmora {

// The per-user folder that keeps each log's flags between sessions, beside the settings; made
// by whoever writes into it. Empty when the user has no such place (no home folder).
std::string KeptFlagsFolder();

}  // namespace pelmora
