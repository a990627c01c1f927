#pragma once

#include <array>
#include <string>

namespace pelmora {

// The five most recently opened log files, kept only in the settings store (sub-key "opened",
// text values "0" to "4", newest first, without gaps).
inline constexpr int kRecentFileSlots = 5;

// Puts `path` first, keeps the older entries in order without exact duplicates of it and without
// gaps, and drops what falls past the fifth slot.
void AddRecentFile(const std::string& path);

// AddRecentFile that tells whether the update was stored (false when the store could not be
// opened, locked or written; nothing is then changed).
[[nodiscard]] bool TryAddRecentFile(const std::string& path);

// Text of slot n (0-4) as it is stored now; empty for a missing, empty or non-text slot.
std::string ReadRecentFileSlot(int slot);

// All five slots as one consistent read.
std::array<std::string, kRecentFileSlots> ReadRecentFileSlots();

// Menu label of a stored path: the text after its last directory separator ('\\' on Windows,
// '/' elsewhere), or empty (no menu item) when it has none.
std::string RecentFileLabel(const std::string& path);

}  // namespace pelmora
