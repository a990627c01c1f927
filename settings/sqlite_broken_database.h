#pragma once

#include <string>

namespace pelmora {

// True when the file at path can be opened and read but is not a sound SQLite database
// (quick_check). A file that is busy, missing or cannot be opened (no permission) is not broken.
bool IsBrokenDatabase(const std::string& path);

// Moves a broken settings database aside, with its -wal and -shm files, to
// "<path>.broken-<UTC time>" (a counter is added rather than replace an earlier one); nothing is
// ever deleted. The check is made again while holding a lock on the folder, so that two copies
// that find the same broken file move it once and never move the fresh database that one of them
// has just made. True when the file was moved.
bool SetAsideBrokenDatabase(const std::string& path);

}  // namespace pelmora
