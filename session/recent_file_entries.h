#pragma once

#include <string>
#include <vector>

namespace pelmora {

// One item of the File menu's recent-file list.
struct RecentFileEntry {
  int slot = 0;       // 0 is the newest; the command of the item is the first recent id + slot
  std::string label;  // the file name, as the menu shows it (before any mnemonic escaping)
};

// The items the File menu shows now, read from the store at this moment, in slot order; slots
// that are empty or hold a path without a directory get no item. Front ends call this each time
// the menu is about to show, so that a label never names another file than its slot holds.
std::vector<RecentFileEntry> RecentFileEntries();

// The path stored in `slot` now (empty when there is none).
std::string RecentFilePath(int slot);

// Records `path` as the most recently opened file, absolute and normalised, so that it opens
// the same file from any working directory. False when the store could not be written.
[[nodiscard]] bool RememberRecentFile(const std::string& path);

}  // namespace pelmora
