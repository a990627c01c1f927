/*
 * Converts between the recent-file store's slot texts and menu items. A slot holds one path, or
 * several paths joined by line breaks for a set or a folder. RecentEntryOf splits a slot's text,
 * EntryLabel labels it, and RecentSetText builds what RememberRecentSet stores.
 */
#include "session/recent_file_entries.h"

#include <array>
#include <string>

#include "session/absolute_path.h"
#include "settings/recent_files.h"

namespace pelmora {
namespace {

std::string EntryLabel(const std::string& stored) {
  const RecentEntry entry = RecentEntryOf(stored);
  if (!entry.several) {
    return RecentFileLabel(stored);
  }
  const std::string first = RecentFileLabel(entry.paths.front());
  // An empty label for the first path leaves the whole entry without a menu item.
  if (first.empty()) {
    return first;
  }
  return entry.paths.size() == 1
             ? first + " (folder)"
             : first + " and " + std::to_string(entry.paths.size() - 1) + " more";
}

}  // namespace

RecentEntry RecentEntryOf(const std::string& stored) {
  RecentEntry entry;
  // No line break means one plain path, and `several` stays false.
  if (stored.find('\n') == std::string::npos) {
    if (!stored.empty()) {
      entry.paths.push_back(stored);
    }
    return entry;
  }
  entry.several = true;
  std::size_t begin = 0;
  while (begin < stored.size()) {
    std::size_t end = stored.find('\n', begin);
    if (end == std::string::npos) {
      end = stored.size();
    }
    if (end > begin) {
      entry.paths.push_back(stored.substr(begin, end - begin));
    }
    begin = end + 1;
  }
  // Text made only of breaks yields no paths, so it is not treated as several.
  entry.several = !entry.paths.empty();
  return entry;
}

bool RememberRecentSet(const std::vector<std::string>& named) {
  const std::string stored = RecentSetText(named);
  return !stored.empty() && TryAddRecentFile(stored);
}

std::string RecentSetText(const std::vector<std::string>& named) {
  std::string stored;
  for (const std::string& path : named) {
    stored += AbsolutePath(path);
    stored += '\n';
  }
  // A single path keeps its trailing break, which tells one folder from one file: "/logs\n" splits
  // into one path with `several` set, labelled "(folder)".
  if (named.size() > 1) {
    stored.pop_back();  // only a folder's one line ends in a break
  }
  return stored;
}

std::vector<RecentFileEntry> RecentFileEntries() {
  const std::array<std::string, kRecentFileSlots> stored = ReadRecentFileSlots();
  std::vector<RecentFileEntry> entries;
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    std::string label = EntryLabel(stored[static_cast<std::size_t>(slot)]);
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
