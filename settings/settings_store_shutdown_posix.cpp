#include "settings/settings_store_shutdown.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "settings/sqlite_settings_connection.h"
#include "settings/sqlite_statement.h"

namespace pelmora {
namespace {

// Long enough for another copy's single operation, short enough not to hold up the exit.
constexpr int kBusyTimeoutMs = 1000;

bool IsSoundRead(int resultCode) {
  return resultCode == SQLITE_ROW || resultCode == SQLITE_DONE;
}

}  // namespace

bool CloseSettingsStore() {
  const std::string path = SettingsDatabasePath();
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) {
    return true;  // no settings were ever stored
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Reading the schema first joins the write-ahead log and shows whether the file is damaged.
  int result = SQLITE_OK;
  {
    SqliteStatement version(db, "SELECT count(*) FROM keys");
    result = version.Step();
  }
  bool folded = false;
  if (IsSoundRead(result)) {
    // TRUNCATE leaves an empty log even when another copy keeps the database open; the close
    // below, as the last connection, then removes the log and the shared-memory file.
    folded =
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (!folded) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  sqlite3_close_v2(db);
  return folded;
}

}  // namespace pelmora
