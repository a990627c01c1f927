#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace pelmora {

// The logs a command names: each FILE as given, and for a folder every `*.pmlog` file in it (the
// extension in any case), in the order of their names. Nothing, after `error` says why, for a
// folder that cannot be read or holds no log.
struct LogPaths {
  std::vector<std::string> paths;
  std::vector<std::string> folders;  // the folders among them, as named: a set of logs then
};
std::optional<LogPaths> ExpandLogPaths(const std::vector<std::string>& named, std::string& error);

// The `*.pmlog` files in `folder`, as `folder` joined with each name, in the order of the names;
// `failure` says why when the folder could not be read to its end.
std::vector<std::string> LogFilesInFolder(const std::string& folder, std::error_code& failure);

}  // namespace pelmora
