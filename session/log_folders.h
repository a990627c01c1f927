#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

// The folders a set of logs was opened from. A server that rotates its log daily starts a new
// file in its folder each day: the window looks there for logs it does not hold, and F5 reads the
// folders anew. Files named one by one bring no folder with them.
class LogFolders {
 public:
  // `named` are the paths the user named, absolute; `folders` those of them that are folders.
  void Start(std::vector<std::string> named, std::vector<std::string> folders);
  void Clear() { Start({}, {}); }
  bool Any() const { return !folders_.empty(); }

  // The logs the named paths stand for now, in the order ExpandLogPaths gives; nothing, after
  // `problem` says why, when a folder cannot be read or holds no log any more.
  std::optional<std::vector<std::string>> LogsNow(std::string& problem) const;

  // The `*.pmlog` files in the folders now, absolute, that are neither in `held` nor set aside
  // and hold at least one whole record, in the order of their paths. A folder that cannot be read
  // gives none: its logs, gone with it, are said by the look at each log.
  std::vector<std::string> NewLogs(const std::vector<std::string>& held) const;
  // `path` has been judged and said: it is not looked at again until the next Start.
  void SetAside(const std::string& path) { setAside_.insert(path); }
  // After the logs were read anew: whatever was set aside is held now or said by the load.
  void ForgetSetAside() { setAside_.clear(); }

 private:
  std::vector<std::string> named_;
  std::vector<std::string> folders_;
  std::set<std::string> setAside_;
};

}  // namespace pelmora
