/*
 * Registers the log file type for an executable by filling a CGCFileTypeAccess with extension,
 * open command, document class, description and icon, then calling RegisterAll.
 */
#include "shell/log_file_type.h"

#include "shell/file_type_access.h"
#include "shell/open_command.h"

namespace pelmora {

void RegisterLogFileType() {
  RegisterLogFileTypeFor(RunningExecutablePath());
}

void RegisterLogFileTypeFor(const std::string& executable) {
  // An empty path registers nothing.
  if (executable.empty()) {
    return;
  }
  CGCFileTypeAccess access;
  access.SetExtension(kLogFileExtension);
  access.SetOpenCommand(OpenCommandFor(executable).c_str());
  access.SetDocumentClass(kLogDocumentClass);
  access.SetDocumentDescription(kLogDocumentDescription);
  access.SetIconSource(IconSourceFor(executable).c_str());
  access.RegisterAll();
}

}  // namespace pelmora
