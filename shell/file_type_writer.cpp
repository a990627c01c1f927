/*
 * Records every entry before handing it to the platform's WriteEntry, so Entries lists it even
 * when that write fails.
 */
#include "shell/file_type_writer.h"

namespace pelmora {

bool FileTypeWriter::SetString(const std::string& subKey, const std::string& valueName,
                               const std::string& text) {
  entries_.push_back({subKey, valueName, text});
  return WriteEntry(entries_.back());
}

bool FileTypeWriter::Commit() {
  return CommitEntries();
}

}  // namespace pelmora
