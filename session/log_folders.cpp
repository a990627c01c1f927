#include "session/log_folders.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "logmodel/log_paths.h"
#include "logmodel/log_record.h"
#include "logmodel/utf8_path.h"
#include "session/absolute_path.h"

namespace pelmora {

void LogFolders::Start(std::vector<std::string> named, std::vector<std::string> folders) {
  named_ = std::move(named);
  folders_ = std::move(folders);
  setAside_.clear();
}

std::optional<std::vector<std::string>> LogFolders::LogsNow(std::string& problem) const {
  std::optional<LogPaths> expanded = ExpandLogPaths(named_, problem);
  if (!expanded) {
    return std::nullopt;
  }
  return std::move(expanded->paths);
}

std::vector<std::string> LogFolders::NewLogs(const std::vector<std::string>& held) const {
  std::vector<std::string> sortedHeld = held;
  std::sort(sortedHeld.begin(), sortedHeld.end());
  std::vector<std::string> found;
  for (const std::string& folder : folders_) {
    std::error_code failure;
    const std::vector<std::string> listing = LogFilesInFolder(folder, failure);
    if (failure) {
      continue;
    }
    for (const std::string& listed : listing) {
      // Made absolute as a load makes the paths it holds, so that the same file compares equal.
      std::string path = AbsolutePath(listed);
      if (std::binary_search(sortedHeld.begin(), sortedHeld.end(), path) ||
          setAside_.count(path) != 0) {
        continue;
      }
      // A log is created empty and written a moment later: until it holds a whole record there
      // is nothing to place, and nothing to say.
      std::error_code sizeFailure;
      const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), sizeFailure);
      if (!sizeFailure && size >= kRecordSize) {
        found.push_back(std::move(path));
      }
    }
  }
  // A folder named twice lists its logs twice.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace pelmora
