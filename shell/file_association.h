#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/file_type_writer.h"

namespace pelmora {

// A file association as the registration steps describe it, read back from their entries.
struct FileAssociation {
  std::string extension;      // without its dot
  std::string documentClass;  // may be empty
  std::string description;    // the document class key's default value
  std::string openCommand;    // empty when none was written
  std::string iconSource;     // empty when none was written
};

// Reads the association out of the classes-root entries: the first extension key (".ext") names
// the document class; the command and icon are the document class's, or the extension's own
// when the class has none (as the Windows shell looks them up). Key names compare without regard
// to case and a later write of a key replaces an earlier one, as in the registry. Nothing when
// no extension key was written.
std::optional<FileAssociation> AssociationFromEntries(const std::vector<ClassesRootEntry>& entries);

}  // namespace pelmora
