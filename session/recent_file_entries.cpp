#include "session/recent_file_entries.h"

#include <array>

#include "session/absolute_path.h"
#include "settings/recent_files.h"

namespace pelmora {

std::vector<RecentFileEntry> RecentFileEntries() {
  const std::array<std::string, kRecentFileSlots> stored = ReadRecentFileSlots();
  std::vector<RecentFileEntry> entries;
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    std::string label = RecentFileLabel(stored[static_cast<std::size_t>(slot)]);
    if (!label.empty()) {
      entries.push_back({slot, std::move(label)});
    }
  }
  return entries;
}

std::string RecentFilePath(int slot) {
  return ReadRecentFileSlot(slot);
}

bool RememberRecentFile(const std::string& path) {
  return TryAddRecentFile(AbsolutePath(path));
}

}  // namespace pelmora
