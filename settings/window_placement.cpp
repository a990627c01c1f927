#include "settings/window_placement.h"

#include "settings/settings_key.h"
#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

constexpr std::string_view kPlacementKey = "GUI";
constexpr std::string_view kMaximisedValue = "maximised";

// One stored edge or flag: exactly four bytes, read raw whatever their type, as the values are
// written.
bool QueryDword(const CSettingsKey& key, std::string_view name, int32_t& value) {
  unsigned char bytes[4] = {};
  uint32_t byteCount = sizeof bytes;
  if (!key.QueryValue(name, bytes, byteCount) || byteCount != sizeof bytes) {
    return false;
  }
  const uint32_t bits =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  value = static_cast<int32_t>(bits);
  return true;
}

void WriteRect(CSettingsKey& key, const WindowRect& rect) {
  key.WriteDword("rt", rect.top);
  key.WriteDword("rb", rect.bottom);
  key.WriteDword("rl", rect.left);
  key.WriteDword("rr", rect.right);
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
  if (!QueryDword(key, "rt", rect.top)) {
    return std::nullopt;
  }
  // The four are always written together; a set missing one was damaged from outside, and a
  // rectangle made of partly stale edges is no placement to restore.
  const bool bottom = QueryDword(key, "rb", rect.bottom);
  const bool left = QueryDword(key, "rl", rect.left);
  const bool right = QueryDword(key, "rr", rect.right);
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
    WriteRect(key, rect);
  }
  // Placement is never reported: a store that fails keeps the rectangle it had.
  [[maybe_unused]] const bool committed = transaction.Commit();
}

WindowShow ReadStoredShow() {
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  const CSettingsKey key(kPlacementKey);
  int32_t maximised = 0;
  if (!QueryDword(key, kMaximisedValue, maximised)) {
    return WindowShow::kNormal;
  }
  return maximised != 0 ? WindowShow::kMaximised : WindowShow::kNormal;
}

std::optional<FrameMargins> ReadStoredMargins() {
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  const CSettingsKey key(kPlacementKey);
  FrameMargins margins;
  const bool left = QueryDword(key, "ml", margins.left);
  const bool top = QueryDword(key, "mt", margins.top);
  const bool right = QueryDword(key, "mr", margins.right);
  const bool bottom = QueryDword(key, "mb", margins.bottom);
  if (!left || !top || !right || !bottom) {
    return std::nullopt;
  }
  return margins;
}

void StoreWindowState(WindowShow show, const std::optional<WindowRect>& normal,
                      const std::optional<FrameMargins>& margins) {
  SettingsTransaction transaction(SettingsTransaction::Kind::kWrite);
  {
    CSettingsKey key(kPlacementKey, true, SettingsHive::kCurrentUser);
    if (normal) {
      WriteRect(key, *normal);
    }
    if (margins) {
      key.WriteDword("ml", margins->left);
      key.WriteDword("mt", margins->top);
      key.WriteDword("mr", margins->right);
      key.WriteDword("mb", margins->bottom);
    }
    key.WriteDword(kMaximisedValue, show == WindowShow::kMaximised ? 1 : 0);
  }
  [[maybe_unused]] const bool committed = transaction.Commit();
}

}  // namespace pelmora
