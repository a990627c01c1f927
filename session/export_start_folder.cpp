/*
 * Chooses the folder the export dialog opens in and remembers the folder of the last export
 * written. Each candidate is tried in turn, and one that is not an existing folder is passed over.
 */
#include "session/export_start_folder.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "logmodel/utf8_path.h"
#include "session/session_commands.h"
#include "settings/export_folder.h"
#include "settings/path_separator.h"
#include "shell/documents_folder.h"

namespace pelmora {
namespace {

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload means an unreadable path counts as no folder instead of throwing.
  return !path.empty() && std::filesystem::is_directory(PathFromUtf8(path), error);
}

}  // namespace

std::string ExportStartFolder(const LogSession& session) {
  if (std::string last = ReadLastExportFolder(); IsFolder(last)) {
    return last;
  }
  if (std::optional<std::string> documents = DocumentsFolder(); documents && IsFolder(*documents)) {
    return *documents;
  }
  return OpenDialogFolder(session);
}

void RememberExportFolder(const std::string& writtenPath) {
  const std::size_t separator = FindLastPathSeparator(writtenPath);
  if (separator == std::string::npos) {
    return;
  }
  // A separator at position 0 keeps the root, so "/a.csv" stores "/" rather than an empty folder.
  // "/a/b.csv" stores "/a".
  StoreLastExportFolder(writtenPath.substr(0, separator == 0 ? 1 : separator));
}

}  // namespace pelmora
