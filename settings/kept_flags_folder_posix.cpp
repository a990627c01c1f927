/*
 * Places the flags folder beside the settings database, in a sibling folder named "flags"; empty
 * when the database path holds no '/'.
 */
#include "settings/kept_flags_folder.h"

#include "settings/sqlite_settings_connection.h"

namespace pelmora {

std::string KeptFlagsFolder() {
  const std::string database = SettingsDatabasePath();
  const std::size_t slash = database.rfind('/');
  if (slash == std::string::npos) {
    return {};
  }
  return database.substr(0, slash) + "/flags";
}

}  // namespace pelmora
