/*
 * Keeps the timeline flag as the text "1" or "0" under the sub-key "view". Each read and write
 * runs inside its own settings transaction.
 */
#include "settings/view_options.h"

#include <string>
#include <string_view>

#include "settings/settings_key.h"
#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

constexpr std::string_view kViewKey = "view";
constexpr std::string_view kTimelineValue = "timeline";

}  // namespace

bool ReadTimelineShown() {
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  const CSettingsKey key(kViewKey);
  std::string text;
  if (!key.ReadString(kTimelineValue, text)) {
    // A missing or unreadable value means the timeline is shown.
    return true;
  }
  // Any text other than "0" counts as shown, for example "1".
  return text != "0";
}

void StoreTimelineShown(bool shown) {
  SettingsTransaction transaction(SettingsTransaction::Kind::kWrite);
  {
    // The key's scope ends before Commit, so its write is finished first.
    CSettingsKey key(kViewKey, true, SettingsHive::kCurrentUser);
    [[maybe_unused]] const bool written = key.WriteString(kTimelineValue, shown ? "1" : "0");
  }
  // A view option only: a store that fails is not worth a message.
  [[maybe_unused]] const bool committed = transaction.Commit();
}

}  // namespace pelmora
