#include "settings/export_folder.h"

#include <string_view>

#include "settings/settings_key.h"
#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

constexpr std::string_view kExportKey = "export";
constexpr std::string_view kFolderValue = "folder";

}  // namespace

std::string ReadLastExportFolder() {
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  const CSettingsKey key(kExportKey);
  std::string folder;
  if (!key.ReadString(kFolderValue, folder)) {
    return {};
  }
  return folder;
}

void StoreLastExportFolder(const std::string& folder) {
  SettingsTransaction transaction(SettingsTransaction::Kind::kWrite);
  {
    CSettingsKey key(kExportKey, true, SettingsHive::kCurrentUser);
    [[maybe_unused]] const bool written = key.WriteString(kFolderValue, folder);
  }
  // Only a convenience for the next export: a store that fails is not worth a message.
  [[maybe_unused]] const bool committed = transaction.Commit();
}

}  // namespace pelmora
