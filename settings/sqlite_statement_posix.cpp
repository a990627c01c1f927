/*
 * Wraps one prepared SQLite statement. A failed prepare is recorded and handed back by every Step,
 * so callers only need to check Step. Bound text and blobs are copied at bind time.
 */
#include "settings/sqlite_statement.h"

namespace pelmora {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  prepareResult_ =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (prepareResult_ == SQLITE_OK && statement_ == nullptr) {
    prepareResult_ = SQLITE_MISUSE;  // empty SQL: nothing to run
  }
}

SqliteStatement::~SqliteStatement() {
  // Finalizing a null statement does nothing, so a failed prepare is harmless here.
  sqlite3_finalize(statement_);
}

void SqliteStatement::BindInt(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end right after the call.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void SqliteStatement::BindBlob(int index, const void* data, uint32_t byteCount) {
  // A zero-length blob is still a blob (not NULL), so an empty value keeps its type.
  sqlite3_bind_blob(statement_, index, byteCount == 0 ? "" : data, static_cast<int>(byteCount),
                    SQLITE_TRANSIENT);
}

int SqliteStatement::Step() {
  if (prepareResult_ != SQLITE_OK) {
    return prepareResult_;
  }
  // SQLite can return SQLITE_ROW several times, then SQLITE_DONE, or an error code.
  return sqlite3_step(statement_);
}

int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(statement_, column);
}

int SqliteStatement::ColumnType(int column) const {
  return sqlite3_column_type(statement_, column);
}

const void* SqliteStatement::ColumnBlob(int column) const {
  // The pointer stays valid only until the next Step or until the statement is destroyed.
  return sqlite3_column_blob(statement_, column);
}

int SqliteStatement::ColumnBytes(int column) const {
  return sqlite3_column_bytes(statement_, column);
}

}  // namespace pelmora
