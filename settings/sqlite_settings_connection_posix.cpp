#include "settings/sqlite_settings_connection.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/sqlite_broken_database.h"
#include "settings/sqlite_statement.h"

namespace pelmora {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  hive INTEGER NOT NULL,
  path TEXT NOT NULL,
  folded_path TEXT NOT NULL,
  UNIQUE(hive, folded_path));
CREATE TABLE IF NOT EXISTS key_values(
  key_id INTEGER NOT NULL REFERENCES keys(id),
  name TEXT NOT NULL,
  folded_name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data NOT NULL,
  PRIMARY KEY(key_id, folded_name)) WITHOUT ROWID;
CREATE VIEW IF NOT EXISTS settings AS
  SELECT k.path AS key, v.name AS name,
         CASE v.type WHEN 1 THEN 'text' WHEN 4 THEN 'dword' ELSE v.type END AS type,
         CASE v.type WHEN 1 THEN CAST(v.data AS TEXT) ELSE v.data END AS value
  FROM keys AS k JOIN key_values AS v ON v.key_id = k.id;
PRAGMA user_version = 1;
)sql";

bool IsCorruptionCode(int resultCode) {
  const int primary = resultCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

// mkdir -p with private permissions for what is made; true when the folder exists afterwards.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) {
      return true;
    }
  }
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The schema version (0 for a file without our tables); resultCode tells whether it could be read.
int ReadSchemaVersion(sqlite3* db, int& resultCode) {
  SqliteStatement statement(db, "PRAGMA user_version");
  resultCode = statement.Step();
  if (resultCode != SQLITE_ROW) {
    return 0;
  }
  resultCode = SQLITE_OK;
  return static_cast<int>(statement.ColumnInt(0));
}

bool CreateSchema(sqlite3* db) {
  // Switching to the write-ahead log needs a moment alone with the file; when another copy is
  // busy with it, that copy is making the same schema and the switch is already done or will be.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  if (sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

enum class OpenOutcome { kOpened, kAbsent, kBroken, kFailed, kFolderReadOnly };

enum class OpenMode { kShared, kImmutable };

// A file: URI of an absolute path, every byte that is not plainly safe percent-encoded.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') ||
        std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri + "?mode=ro&immutable=1";
}

// A write-ahead-log database needs its -shm file; without it and without the right to create it
// nothing can be read, except the file itself as it stands.
bool CannotMakeSharedMemory(int resultCode, const std::string& path) {
  const int primary = resultCode & 0xff;
  return (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) &&
         access(path.substr(0, path.rfind('/')).c_str(), W_OK) != 0;
}

OpenOutcome OpenOnce(const std::string& path, SqliteSettingsConnection::Access access,
                     OpenMode mode, sqlite3*& db) {
  const bool writing = access == SqliteSettingsConnection::Access::kWrite;
  if (!writing && !FileExists(path)) {
    return OpenOutcome::kAbsent;
  }
  const bool immutable = mode == OpenMode::kImmutable;
  const int flags = immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                              : SQLITE_OPEN_READWRITE | (writing ? SQLITE_OPEN_CREATE : 0);
  int result =
      sqlite3_open_v2(immutable ? FileUri(path).c_str() : path.c_str(), &db, flags, nullptr);
  if (result != SQLITE_OK) {
    return IsBrokenDatabase(path) ? OpenOutcome::kBroken : OpenOutcome::kFailed;
  }
  // Closing never checkpoints. Every operation opens and closes the database, and a checkpoint
  // at each close costs two flushes to disk: a window drag stores its rectangle many times a
  // second. SQLite's automatic checkpoints fold the log in as it grows. It also means that a file
  // found broken never gets a log folded into it, nor its log deleted: both stay for its owner.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  const int version = ReadSchemaVersion(db, result);
  if (IsCorruptionCode(result)) {
    return OpenOutcome::kBroken;
  }
  if (!writing && !immutable && CannotMakeSharedMemory(result, path)) {
    return OpenOutcome::kFolderReadOnly;
  }
  if (result != SQLITE_OK) {
    return OpenOutcome::kFailed;
  }
  if (immutable) {
    return version < kSchemaVersion ? OpenOutcome::kAbsent : OpenOutcome::kOpened;
  }
  if (version < kSchemaVersion) {
    if (!writing) {
      return OpenOutcome::kAbsent;  // a file without our tables holds no key
    }
    if (!CreateSchema(db)) {
      return OpenOutcome::kFailed;
    }
  }
  // With the write-ahead log, NORMAL keeps the database sound through any crash; a power loss
  // can only take back the last few commits. Waiting for the disk at every commit is what made
  // storing the window rectangle slow.
  sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  return OpenOutcome::kOpened;
}

}  // namespace

std::string SettingsDatabasePath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (configHome != nullptr && configHome[0] == '/') {
    base = configHome;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) {
      return {};
    }
    base = home + "/.config";
  }
  return base + "/pelmoralog/settings.db";
}

std::optional<SqliteSettingsConnection> SqliteSettingsConnection::Open(Access access) {
  const std::string path = SettingsDatabasePath();
  if (path.empty()) {
    return std::nullopt;
  }
  if (access == Access::kWrite && !MakeFolders(path.substr(0, path.rfind('/')))) {
    return std::nullopt;
  }
  // A second try after a broken file was set aside: then the fresh file is opened (or, for a
  // reader, found absent).
  OpenMode mode = OpenMode::kShared;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    const OpenOutcome outcome = OpenOnce(path, access, mode, db);
    if (outcome == OpenOutcome::kOpened) {
      return SqliteSettingsConnection(db, path);
    }
    sqlite3_close_v2(db);
    if (outcome == OpenOutcome::kFolderReadOnly) {
      mode = OpenMode::kImmutable;
      continue;
    }
    if (outcome != OpenOutcome::kBroken || !SetAsideBrokenDatabase(path)) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

SqliteSettingsConnection::SqliteSettingsConnection(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)) {}

SqliteSettingsConnection::SqliteSettingsConnection(SqliteSettingsConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      broken_(std::exchange(other.broken_, false)) {}

SqliteSettingsConnection& SqliteSettingsConnection::operator=(
    SqliteSettingsConnection&& other) noexcept {
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
    path_ = std::move(other.path_);
    broken_ = std::exchange(other.broken_, false);
  }
  return *this;
}

SqliteSettingsConnection::~SqliteSettingsConnection() {
  Close();
}

void SqliteSettingsConnection::Close() {
  if (db_ == nullptr) {
    return;
  }
  sqlite3_close_v2(std::exchange(db_, nullptr));
  if (std::exchange(broken_, false)) {
    SetAsideBrokenDatabase(path_);
  }
}

int SqliteSettingsConnection::Execute(const char* sql) {
  return NoteResult(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

int SqliteSettingsConnection::NoteResult(int resultCode) {
  if (IsCorruptionCode(resultCode)) {
    broken_ = true;
  }
  return resultCode;
}

ThreadSettingsTransaction& CurrentSettingsTransaction() {
  thread_local ThreadSettingsTransaction transaction;
  return transaction;
}

}  // namespace pelmora
