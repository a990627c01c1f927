#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

namespace pelmora {

// Where the per-user settings live: ${XDG_CONFIG_HOME:-$HOME/.config}/pelmoralog/settings.db (a
// relative XDG_CONFIG_HOME is ignored, as the base-directory rules say). Empty when no home folder
// can be found.
std::string SettingsDatabasePath();

// One connection to the settings database, open for the length of one store operation or one
// SettingsTransaction. Busy timeout of 5 s and a write-ahead log, so that running copies share the
// file: readers never wait for a writer, writers wait for each other.
//
// Tables: keys(id, hive, path, folded_path) with one row per key, and key_values(key_id, name,
// folded_name, type, data) with type 1 = text (data: BLOB of the stored bytes) and 4 = DWORD
// (data: INTEGER). The view "settings" shows them readably.
class SqliteSettingsConnection {
 public:
  enum class Access { kRead, kWrite };

  // kRead: nothing when there is no database yet (no folder, file or table is created) or it
  // cannot be opened. In a folder this user cannot write, where the write-ahead log's shared-memory
  // file cannot be made, the file is read as it stands (immutable, without the log). kWrite:
  // creates the folder, the file and the tables as needed. A file that is damaged or not a
  // database is set aside (never deleted) and a fresh one takes its place; one that cannot be
  // opened (no permission) is left alone and nothing is opened.
  static std::optional<SqliteSettingsConnection> Open(Access access);

  SqliteSettingsConnection(SqliteSettingsConnection&& other) noexcept;
  SqliteSettingsConnection& operator=(SqliteSettingsConnection&& other) noexcept;
  SqliteSettingsConnection(const SqliteSettingsConnection&) = delete;
  // Closes; a database found broken while it was open is then set aside.
  ~SqliteSettingsConnection();

  sqlite3* Handle() const { return db_; }

  // Runs SQL without results; returns the SQLite result code, noted as by NoteResult.
  int Execute(const char* sql);

  // Remembers a result that shows the file is corrupt or not a database, and passes it back.
  int NoteResult(int resultCode);

  // Whether a result showed the file corrupt; closing then sets it aside.
  bool FoundBroken() const { return broken_; }

 private:
  SqliteSettingsConnection(sqlite3* db, std::string path);
  void Close();

  sqlite3* db_ = nullptr;
  std::string path_;
  bool broken_ = false;
};

// The transaction open on this thread (see SettingsTransaction): while open is set, every store
// operation of the thread uses its connection, and fails when there is none.
struct ThreadSettingsTransaction {
  bool open = false;
  bool writable = false;
  SqliteSettingsConnection* connection = nullptr;
};
ThreadSettingsTransaction& CurrentSettingsTransaction();

}  // namespace pelmora
