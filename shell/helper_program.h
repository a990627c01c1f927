#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Full path of a program found through PATH (or the usual system folders when PATH is unset),
// nothing when it is not installed.
std::optional<std::string> FindProgram(const std::string& name);

// Runs the program at `path` with `arguments` directly (no shell), its standard streams on
// /dev/null, and waits for it to end; one that is still running after a generous limit is killed
// so that start-up can never hang on it. True when it exited with status 0.
bool RunQuietly(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace pelmora
