#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The logs a command names: each FILE as given, and for a folder every `*.pmlog` file in it (the
// extension in any case), in the order of their names. Nothing, after `error` says why, for a
// folder that cannot be read or holds no log.
struct LogPaths {
  std::vector<std::string> paths;
  bool folderNamed = false;  // a folder was among them: the command works on a set of logs
};
std::optional<LogPaths> ExpandLogPaths(const std::vector<std::string>& named, std::string& error);

}  // namespace pelmora
