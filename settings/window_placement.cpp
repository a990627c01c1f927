#include "settings/window_placement.h"

#include "settings/settings_key.h"
#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

constexpr std::string_view kPlacementKey = "GUI";

// One stored edge: exactly four bytes, read raw whatever their type, as the values are written.
bool QueryEdge(const CSettingsKey& key, std::string_view name, int32_t& edge) {
  unsigned char bytes[4] = {};
  uint32_t byteCount = sizeof bytes;
  if (!key.QueryValue(name, bytes, byteCount) || byteCount != sizeof bytes) {
    return false;
  }
  const uint32_t bits =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  edge = static_cast<int32_t>(bits);
  return true;
}

}  // namespace

bool PlacementAllowed(const WindowRect& rect, int32_t fullScreenWidth, int32_t fullScreenHeight) {
  return rect.top > 0 && rect.bottom < fullScreenHeight && rect.left > 0 &&
         rect.right < fullScreenWidth;
}

std::optional<WindowRect> ReadStoredPlacement() {
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  const CSettingsKey key(kPlacementKey);
  WindowRect rect;
  if (!QueryEdge(key, "rt", rect.top)) {
    return std::nullopt;
  }
  // The four are always written together; a set missing one was damaged from outside, and a
  // rectangle made of partly stale edges is no placement to restore.
  const bool bottom = QueryEdge(key, "rb", rect.bottom);
  const bool left = QueryEdge(key, "rl", rect.left);
  const bool right = QueryEdge(key, "rr", rect.right);
  if (!bottom || !left || !right) {
    return std::nullopt;
  }
  return rect;
}

void StorePlacement(const WindowRect& rect) {
  // Together also for another running copy, which never reads half of a new rectangle.
  SettingsTransaction transaction(SettingsTransaction::Kind::kWrite);
  {
    CSettingsKey key(kPlacementKey, true, SettingsHive::kCurrentUser);
    key.WriteDword("rt", rect.top);
    key.WriteDword("rb", rect.bottom);
    key.WriteDword("rl", rect.left);
    key.WriteDword("rr", rect.right);
  }
  // Placement is never reported: a store that fails keeps the rectangle it had.
  [[maybe_unused]] const bool committed = transaction.Commit();
}

}  // namespace pelmora
