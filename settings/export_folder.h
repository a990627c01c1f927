#pragma once

#include <string>

namespace pelmora {

// The folder of the last export written, kept in the settings store (text value "folder" of the
// sub-key "export") so that the next export, in this run or a later one, starts there.
// Empty when none is stored or the store cannot be read.
std::string ReadLastExportFolder();

// Remembers `folder`; a store that fails keeps the folder it had.
void StoreLastExportFolder(const std::string& folder);

}  // namespace pelmora
