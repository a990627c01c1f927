#include "settings/recent_files.h"

#include <string>
#include <vector>

#include "settings/path_separator.h"
#include "settings/settings_key.h"
#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

constexpr std::string_view kRecentFilesKey = "opened";

std::string SlotName(int slot) {
  return std::to_string(slot);
}

}  // namespace

namespace {

// One transaction for the whole read-modify-write: another running copy's update lands wholly
// before or after this one, never in between. `damaged` tells that the store was found damaged.
bool AddRecentFileOnce(const std::string& path, bool& damaged) {
  SettingsTransaction transaction(SettingsTransaction::Kind::kWrite);
  if (!transaction.IsActive()) {
    return false;
  }
  bool written = true;
  {
    CSettingsKey key(kRecentFilesKey, true, SettingsHive::kCurrentUser);
    std::vector<std::string> paths{path};
    for (int slot = 0; slot < kRecentFileSlots; ++slot) {
      std::string text;
      key.ReadString(SlotName(slot), text);
      // Exact byte comparison: paths differing only in case are different entries.
      if (!text.empty() && text != path) {
        paths.push_back(std::move(text));
      }
    }
    for (int slot = 0; slot < kRecentFileSlots; ++slot) {
      if (static_cast<std::size_t>(slot) < paths.size()) {
        written = key.WriteString(SlotName(slot), paths[slot]) && written;
      } else {
        key.DeleteValue(SlotName(slot));  // absent already is fine
      }
    }
    written = written && key.HoldsKey();
  }
  const bool committed = transaction.Commit() && written;
  damaged = transaction.FoundDamage();
  return committed;
}

}  // namespace

bool TryAddRecentFile(const std::string& path) {
  bool damaged = false;
  if (AddRecentFileOnce(path, damaged)) {
    return true;
  }
  // The damaged store has been set aside as the transaction ended: the update goes to the fresh
  // one instead of being lost.
  return damaged && AddRecentFileOnce(path, damaged);
}

void AddRecentFile(const std::string& path) {
  // The silent form: a list that cannot be stored stays as it was.
  [[maybe_unused]] const bool stored = TryAddRecentFile(path);
}

std::string ReadRecentFileSlot(int slot) {
  std::string text;
  if (slot < 0 || slot >= kRecentFileSlots) {
    return text;
  }
  const CSettingsKey key(kRecentFilesKey);
  key.ReadString(SlotName(slot), text);
  return text;
}

std::array<std::string, kRecentFileSlots> ReadRecentFileSlots() {
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  const CSettingsKey key(kRecentFilesKey);
  std::array<std::string, kRecentFileSlots> slots;
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    key.ReadString(SlotName(slot), slots[slot]);
  }
  return slots;
}

std::string RecentFileLabel(const std::string& path) {
  const std::size_t separator = FindLastPathSeparator(path);
  if (separator == std::string::npos) {
    return {};
  }
  return path.substr(separator + 1);
}

}  // namespace pelmora
