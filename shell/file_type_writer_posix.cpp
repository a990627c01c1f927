#include "shell/file_association.h"
#include "shell/file_type_writer.h"
#include "shell/freedesktop_registration.h"

namespace pelmora {

// Nothing is written entry by entry: a freedesktop.org desktop takes the association as a whole.
bool FileTypeWriter::WriteEntry(const ClassesRootEntry&) {
  return true;
}

bool FileTypeWriter::CommitEntries() {
  const auto association = AssociationFromEntries(entries_);
  return association && ApplyFreedesktopAssociation(*association);
}

}  // namespace pelmora
