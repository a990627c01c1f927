/*
 * Turns the names a command gives into log paths. A name that is not a folder passes through as it
 * is. A folder is listed for regular files whose extension folds to .pmlog, and its logs are
 * sorted and inserted where the folder was named. ExpandLogPaths calls LogFilesInFolder once for
 * each folder and stops at the first folder that cannot be listed or holds no log.
 */
#include "logmodel/log_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "logmodel/text_case.h"
#include "logmodel/utf8_path.h"

namespace pelmora {

namespace {

bool IsLogName(const std::filesystem::path& path) {
  std::string extension = Utf8FromPath(path.extension());
  // Folding lets an extension in upper or mixed case, such as .PMLOG, match.
  std::transform(extension.begin(), extension.end(), extension.begin(), AsciiFold);
  return extension == ".pmlog";
}

}  // namespace

std::vector<std::string> LogFilesInFolder(const std::string& folder, std::error_code& failure) {
  std::vector<std::string> found;
  // The loop stops at the first failure, whether opening the folder or stepping to the next entry;
  // the names found until then are still sorted and returned, with `failure` set.
  for (std::filesystem::directory_iterator entry(PathFromUtf8(folder), failure), end;
       !failure && entry != end; entry.increment(failure)) {
    std::error_code typeFailure;
    // An entry whose type cannot be read is skipped: its error goes to `typeFailure`, so it does
    // not end the listing.
    if (IsLogName(entry->path()) && entry->is_regular_file(typeFailure)) {
      found.push_back(Utf8FromPath(entry->path()));
    }
  }
  // The sort follows the bytes of the UTF-8 names.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<LogPaths> ExpandLogPaths(const std::vector<std::string>& named, std::string& error) {
  LogPaths result;
  for (const std::string& name : named) {
    std::error_code failure;
    if (!std::filesystem::is_directory(PathFromUtf8(name), failure)) {
      result.paths.push_back(name);  // a file, or nothing: loading it says what is wrong
      continue;
    }
    result.folders.push_back(name);
    const std::vector<std::string> found = LogFilesInFolder(name, failure);
    if (failure) {
      error = name + ": " + failure.message();
      return std::nullopt;
    }
    if (found.empty()) {
      error = name + ": the folder holds no .pmlog file";
      return std::nullopt;
    }
    result.paths.insert(result.paths.end(), found.begin(), found.end());
  }
  return result;
}

}  // namespace pelmora
