#pragma once

#include <string>
#include <vector>

namespace pelmora {

// One item of the File menu's recent-file list.
struct RecentFileEntry {
  int slot = 0;  // 0 is the newest; the command of the item is the first recent id + slot
  // the file name, as the menu shows it (before any mnemonic escaping); for a set "a.pmlog and 2
  // more", for a folder "Logs (folder)"
  std::string label;
};

// The items the File menu shows now, read from the store at this moment, in slot order; slots
// that are empty or hold a path without a directory get no item. Front ends call this each time
// the menu is about to show, so that a label never names another file than its slot holds.
std::vector<RecentFileEntry> RecentFileEntries();

// The path stored in `slot` now (empty when there is none).
std::string RecentFilePath(int slot);

// What a recent entry opens: one log, or several as one list (the files of a set, or one folder
// whose logs are read again when it opens). Empty paths for an empty slot.
struct RecentEntry {
  std::vector<std::string> paths;
  bool several = false;
};
RecentEntry RecentEntryOf(const std::string& stored);

// Records several logs opened together as one entry: the files named, or the one folder named,
// absolute. It is kept in a slot as one text, one path a line (a folder's line ends in a line
// break of its own), so that older builds see no path they could open wrongly.
[[nodiscard]] bool RememberRecentSet(const std::vector<std::string>& named);
// The text RememberRecentSet keeps for `named`: what names the set wherever it is remembered.
std::string RecentSetText(const std::vector<std::string>& named);

// Records `path` as the most recently opened file, absolute and normalised, so that it opens
// the same file from any working directory. False when the store could not be written.
[[nodiscard]] bool RememberRecentFile(const std::string& path);

}  // namespace pelmora
