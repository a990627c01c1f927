#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace pelmora {

// One prepared statement of the settings database; finalized when it goes out of scope.
// Used only by the SQLite form of the settings store.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // The result of preparing: SQLITE_OK, or the error that makes every Step fail.
  int PrepareResult() const { return prepareResult_; }

  // Binding indices start at 1, as in SQLite.
  void BindInt(int index, int64_t value);
  void BindText(int index, std::string_view text);
  void BindBlob(int index, const void* data, uint32_t byteCount);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  int64_t ColumnInt(int column) const;
  int ColumnType(int column) const;
  const void* ColumnBlob(int column) const;
  int ColumnBytes(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepareResult_ = SQLITE_OK;
};

}  // namespace pelmora
