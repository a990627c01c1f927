#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_store.h"
#include "settings/sqlite_settings_connection.h"
#include "settings/sqlite_statement.h"

namespace pelmora {

// On this form a key is only its identity: each operation looks it up afresh.
struct SettingsStoreKey::Handle {
  int64_t hive = 0;
  std::string foldedPath;
  std::string path;  // as it was named, to make the key again in a database that replaced its own
};

namespace {

using Access = SqliteSettingsConnection::Access;

constexpr int64_t kCurrentUserHive = 0;

// Names end at their first NUL, as the registry's C-string names do.
std::string_view CutAtNul(std::string_view name) {
  return name.substr(0, name.find('\0'));
}

// The registry compares names without letter case; ASCII folding covers the names this program
// uses and keeps every other byte as it is.
std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

// "A\B\C" gives "A", "A\B", "A\B\C"; nothing when the path or one of its parts is empty.
std::optional<std::vector<std::string>> KeyPathPrefixes(std::string_view path) {
  path = CutAtNul(path);
  std::vector<std::string> prefixes;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('\\', start);
    if (end == start || start == path.size()) {
      return std::nullopt;
    }
    prefixes.emplace_back(path.substr(0, end));
    if (end == std::string_view::npos) {
      return prefixes;
    }
    start = end + 1;
  }
}

// Borrows the connection of the thread's open transaction, or opens one for a single operation.
class ConnectionLease {
 public:
  explicit ConnectionLease(Access access) : access_(access) {
    const ThreadSettingsTransaction& transaction = CurrentSettingsTransaction();
    if (transaction.open) {
      inTransaction_ = true;
      if (access == Access::kRead || transaction.writable) {
        connection_ = transaction.connection;
      }
      return;
    }
    owned_ = SqliteSettingsConnection::Open(access);
    if (owned_) {
      connection_ = &*owned_;
    }
  }

  SqliteSettingsConnection* Connection() const { return connection_; }
  bool InTransaction() const { return inTransaction_; }

  // After an operation found the database damaged: closes it, which sets it aside, and opens the
  // fresh database that takes its place, so the operation can be made once more. False inside a
  // transaction, whose earlier steps were made on the damaged file and cannot be redone here.
  bool ReopenAfterDamage() {
    if (inTransaction_ || !owned_ || !owned_->FoundBroken()) {
      return false;
    }
    owned_.reset();
    owned_ = SqliteSettingsConnection::Open(access_);
    connection_ = owned_ ? &*owned_ : nullptr;
    return connection_ != nullptr;
  }

 private:
  Access access_;
  std::optional<SqliteSettingsConnection> owned_;
  SqliteSettingsConnection* connection_ = nullptr;
  bool inTransaction_ = false;
};

// Creating a key path is one atomic step: its own transaction, or a savepoint inside the
// thread's transaction.
bool CreateKeyRows(SqliteSettingsConnection& connection, bool inTransaction,
                   const std::vector<std::string>& prefixes) {
  const char* begin = inTransaction ? "SAVEPOINT create_key" : "BEGIN IMMEDIATE";
  const char* commit = inTransaction ? "RELEASE create_key" : "COMMIT";
  const char* rollback = inTransaction ? "ROLLBACK TO create_key; RELEASE create_key" : "ROLLBACK";
  if (connection.Execute(begin) != SQLITE_OK) {
    return false;
  }
  bool ok = true;
  for (const std::string& prefix : prefixes) {
    SqliteStatement insert(connection.Handle(),
                           "INSERT INTO keys(hive, path, folded_path) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(hive, folded_path) DO NOTHING");
    insert.BindInt(1, kCurrentUserHive);
    insert.BindText(2, prefix);
    insert.BindText(3, FoldCase(prefix));
    if (connection.NoteResult(insert.Step()) != SQLITE_DONE) {
      ok = false;
      break;
    }
  }
  if (ok && connection.Execute(commit) == SQLITE_OK) {
    return true;
  }
  connection.Execute(rollback);
  return false;
}

SettingsStatus StatusOfWrite(SqliteSettingsConnection& connection, int stepResult) {
  if (connection.NoteResult(stepResult) != SQLITE_DONE) {
    return SettingsStatus::kFailed;
  }
  return sqlite3_changes(connection.Handle()) > 0 ? SettingsStatus::kOk : SettingsStatus::kNotFound;
}

SettingsStatus UpsertValue(SqliteSettingsConnection& connection, int64_t hive,
                           const std::string& foldedPath, std::string_view valueName,
                           SettingsValueType type, const void* data, uint32_t byteCount) {
  SqliteStatement upsert(connection.Handle(),
                         "INSERT INTO key_values(key_id, name, folded_name, type, data) "
                         "SELECT id, ?1, ?2, ?3, ?4 FROM keys WHERE hive = ?5 AND folded_path = ?6 "
                         "ON CONFLICT(key_id, folded_name) DO UPDATE SET type = excluded.type, "
                         "data = excluded.data");
  upsert.BindText(1, valueName);
  upsert.BindText(2, FoldCase(valueName));
  upsert.BindInt(3, static_cast<int64_t>(type));
  if (type == SettingsValueType::kDword) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const uint32_t value =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    upsert.BindInt(4, static_cast<int32_t>(value));
  } else {
    upsert.BindBlob(4, data, byteCount);
  }
  upsert.BindInt(5, hive);
  upsert.BindText(6, foldedPath);
  return StatusOfWrite(connection, upsert.Step());
}

SettingsStatus DeleteValueRow(SqliteSettingsConnection& connection, int64_t hive,
                              const std::string& foldedPath, std::string_view name) {
  SqliteStatement remove(connection.Handle(),
                         "DELETE FROM key_values WHERE folded_name = ?1 AND key_id = "
                         "(SELECT id FROM keys WHERE hive = ?2 AND folded_path = ?3)");
  remove.BindText(1, FoldCase(CutAtNul(name)));
  remove.BindInt(2, hive);
  remove.BindText(3, foldedPath);
  return StatusOfWrite(connection, remove.Step());
}

}  // namespace

SettingsStoreKey::SettingsStoreKey(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
SettingsStoreKey::SettingsStoreKey(SettingsStoreKey&&) noexcept = default;
SettingsStoreKey& SettingsStoreKey::operator=(SettingsStoreKey&&) noexcept = default;
SettingsStoreKey::~SettingsStoreKey() = default;  // nothing is held open between operations

std::optional<SettingsStoreKey> SettingsStoreKey::OpenForReading(SettingsHive hive,
                                                                 std::string_view path) {
  const auto prefixes = KeyPathPrefixes(path);
  if (hive != SettingsHive::kCurrentUser || !prefixes) {
    return std::nullopt;
  }
  const ConnectionLease lease(Access::kRead);
  SqliteSettingsConnection* connection = lease.Connection();
  if (connection == nullptr) {
    return std::nullopt;
  }
  auto handle = std::make_unique<Handle>(
      Handle{kCurrentUserHive, FoldCase(prefixes->back()), prefixes->back()});
  SqliteStatement find(connection->Handle(),
                       "SELECT 1 FROM keys WHERE hive = ?1 AND folded_path = ?2");
  find.BindInt(1, handle->hive);
  find.BindText(2, handle->foldedPath);
  if (connection->NoteResult(find.Step()) != SQLITE_ROW) {
    return std::nullopt;
  }
  return SettingsStoreKey(std::move(handle));
}

std::optional<SettingsStoreKey> SettingsStoreKey::Create(SettingsHive hive, std::string_view path) {
  const auto prefixes = KeyPathPrefixes(path);
  if (hive != SettingsHive::kCurrentUser || !prefixes) {
    return std::nullopt;
  }
  ConnectionLease lease(Access::kWrite);
  SqliteSettingsConnection* connection = lease.Connection();
  if (connection == nullptr) {
    return std::nullopt;
  }
  // Damage found only now, by this first write, costs the damaged file but not the write.
  if (!CreateKeyRows(*connection, lease.InTransaction(), *prefixes) &&
      (!lease.ReopenAfterDamage() || !CreateKeyRows(*lease.Connection(), false, *prefixes))) {
    return std::nullopt;
  }
  return SettingsStoreKey(std::make_unique<Handle>(
      Handle{kCurrentUserHive, FoldCase(prefixes->back()), prefixes->back()}));
}

SettingsStatus SettingsStoreKey::Query(std::string_view name, SettingsValueType& type, void* buffer,
                                       uint32_t& byteCount) const {
  if (!handle_) {
    return SettingsStatus::kFailed;
  }
  const ConnectionLease lease(Access::kRead);
  SqliteSettingsConnection* connection = lease.Connection();
  if (connection == nullptr) {
    return SettingsStatus::kNotFound;
  }
  SqliteStatement select(connection->Handle(),
                         "SELECT v.type, v.data FROM key_values AS v JOIN keys AS k "
                         "ON k.id = v.key_id WHERE k.hive = ?1 AND k.folded_path = ?2 "
                         "AND v.folded_name = ?3");
  select.BindInt(1, handle_->hive);
  select.BindText(2, handle_->foldedPath);
  select.BindText(3, FoldCase(CutAtNul(name)));
  const int result = connection->NoteResult(select.Step());
  if (result != SQLITE_ROW) {
    return result == SQLITE_DONE ? SettingsStatus::kNotFound : SettingsStatus::kFailed;
  }

  const auto storedType = static_cast<SettingsValueType>(select.ColumnInt(0));
  unsigned char dword[4] = {};
  const void* data = nullptr;
  uint32_t size = 0;
  if (storedType == SettingsValueType::kDword) {
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(select.ColumnInt(1)));
    for (int i = 0; i < 4; ++i) {
      dword[i] = static_cast<unsigned char>(value >> (8 * i));  // little-endian, as the registry
    }
    data = dword;
    size = sizeof dword;
  } else {
    data = select.ColumnBlob(1);  // the pointer before the size, as SQLite asks
    size = static_cast<uint32_t>(select.ColumnBytes(1));
  }

  type = storedType;
  if (buffer != nullptr && size > byteCount) {
    byteCount = size;
    return SettingsStatus::kMoreData;
  }
  if (buffer != nullptr && size > 0) {
    std::memcpy(buffer, data, size);
  }
  byteCount = size;
  return SettingsStatus::kOk;
}

SettingsStatus SettingsStoreKey::SetValue(std::string_view name, SettingsValueType type,
                                          const void* data, uint32_t byteCount) {
  if (!handle_ || (type == SettingsValueType::kDword && byteCount != 4) ||
      (data == nullptr && byteCount > 0)) {
    return SettingsStatus::kFailed;
  }
  ConnectionLease lease(Access::kWrite);
  SqliteSettingsConnection* connection = lease.Connection();
  if (connection == nullptr) {
    return SettingsStatus::kFailed;
  }
  const std::string_view valueName = CutAtNul(name);
  SettingsStatus status = UpsertValue(*connection, handle_->hive, handle_->foldedPath, valueName,
                                      type, data, byteCount);
  if (status == SettingsStatus::kFailed && lease.ReopenAfterDamage()) {
    // The fresh database lacks the key this object has open: it is made again there first.
    const auto prefixes = KeyPathPrefixes(handle_->path);
    if (prefixes && CreateKeyRows(*lease.Connection(), false, *prefixes)) {
      status = UpsertValue(*lease.Connection(), handle_->hive, handle_->foldedPath, valueName, type,
                           data, byteCount);
    }
  }
  return status;
}

SettingsStatus SettingsStoreKey::DeleteValue(std::string_view name) {
  if (!handle_) {
    return SettingsStatus::kFailed;
  }
  ConnectionLease lease(Access::kWrite);
  SqliteSettingsConnection* connection = lease.Connection();
  if (connection == nullptr) {
    return SettingsStatus::kFailed;
  }
  const SettingsStatus status =
      DeleteValueRow(*connection, handle_->hive, handle_->foldedPath, name);
  if (status == SettingsStatus::kFailed && lease.ReopenAfterDamage()) {
    return DeleteValueRow(*lease.Connection(), handle_->hive, handle_->foldedPath, name);
  }
  return status;
}

}  // namespace pelmora
