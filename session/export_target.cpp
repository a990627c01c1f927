/*
 * Turns the typed export name into an absolute path and decides whether it may be written, must be
 * refused or needs a replace question. ReplaceQuestion and ReadOnlyAnswer then read only the
 * fields CheckExportTarget set.
 */
#include "session/export_target.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "logmodel/file_identity.h"
#include "logmodel/utf8_path.h"
#include "session/absolute_path.h"
#include "session/log_session.h"
#include "session/read_only_file.h"

namespace pelmora {

ExportTarget CheckExportTarget(const LogSession& session, std::string_view typed,
                               const std::string& folderShown) {
  ExportTarget target;
  const std::string name(typed);
  if (name.empty()) {
    target.refusal = "Type the name of the file to export to.";
    return target;
  }
  target.path = folderShown.empty() ? AbsolutePath(name) : AbsolutePathIn(folderShown, name);
  // Comparing file identities rather than path strings catches the open log when it is reached
  // under a relative name, through a link or by a second name.
  const std::optional<FileIdentity> existing = IdentityOfPath(target.path.c_str());
  if (!existing) {
    // The path is set and `replaces` stays false, so the caller writes a new file without asking.
    return target;  // nothing stands there yet
  }
  if (session.HasLog()) {
    if (const std::optional<FileIdentity> log = IdentityOfPath(session.Path().c_str());
        log && *log == *existing) {
      target.refusal = target.path +
                       " is the log that is open. An export never writes over a log; choose "
                       "another file name.";
      return target;
    }
  }
  std::error_code error;
  // With the error_code overload, a failed check counts as "not a folder", and the target goes on
  // to be treated as a file to replace.
  if (std::filesystem::is_directory(PathFromUtf8(target.path), error)) {
    target.refusal = target.path + " is a folder. Choose a file name.";
    return target;
  }
  target.replaces = true;
  target.readOnly = IsReadOnlyFile(target.path);
  return target;
}

std::string ReplaceQuestion(const ExportTarget& target) {
  return target.path + (target.readOnly ? " is read-only." : " already exists.") +
         "\nDo you want to replace it?";
}

ReadOnlyTarget ReadOnlyAnswer(const ExportTarget& agreed) {
  // kReplace is given only for an existing read-only file the user agreed to replace. Any other
  // target gets kRefuse.
  return agreed.replaces && agreed.readOnly ? ReadOnlyTarget::kReplace : ReadOnlyTarget::kRefuse;
}

}  // namespace pelmora
