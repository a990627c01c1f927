#pragma once

#include <string>

namespace pelmora {

// Associates *.pmlog with the running executable (called on every start, before any window).
// Silent on failure: the program starts all the same.
void RegisterLogFileType();

// Full path of the running executable, empty when it cannot be found.
std::string RunningExecutablePath();

}  // namespace pelmora
