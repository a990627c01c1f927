#pragma once

#include <string>
#include <string_view>

#include "logmodel/output_file.h"

namespace pelmora {

class LogSession;

// What the export dialog's OK makes of the file name typed.
struct ExportTarget {
  std::string path;       // absolute: a relative name is taken in the folder the dialog shows
  std::string refusal;    // why nothing may be written there (the dialog stays open); empty if fine
  bool replaces = false;  // a file stands there: ask before replacing it
  bool readOnly = false;  // ... and it is read-only: the question says so
};

// Checks the name typed in the export dialog: a log that is open is never written over (a
// relative name, a link or a second name of the same file included), nor a folder; an existing
// file is replaced only once the user agrees.
ExportTarget CheckExportTarget(const LogSession& session, std::string_view typed,
                               const std::string& folderShown);

// "/home/me/today.csv already exists.\nDo you want to replace it?" (or "... is read-only.\n..."):
// the question before an existing file is replaced.
std::string ReplaceQuestion(const ExportTarget& target);

// What the export does with a read-only file at a target the user has agreed to: a "yes" to the
// read-only question is the user's word that it may be replaced.
ReadOnlyTarget ReadOnlyAnswer(const ExportTarget& agreed);

}  // namespace pelmora
