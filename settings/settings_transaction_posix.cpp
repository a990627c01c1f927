/*
 * Opens one SQLite transaction per thread and publishes its connection through
 * CurrentSettingsTransaction, so every store operation on that thread uses it. A transaction made
 * while another is already open on the thread joins it and owns nothing. The outermost one rolls
 * back unless Commit succeeded, then clears the thread state.
 */
#include <optional>

#include "settings/settings_transaction.h"
#include "settings/sqlite_settings_connection.h"

namespace pelmora {

struct SettingsTransaction::State {
  bool joined = false;
  bool committed = false;
  std::optional<SqliteSettingsConnection> connection;
};

SettingsTransaction::SettingsTransaction(Kind kind) : state_(std::make_unique<State>()) {
  ThreadSettingsTransaction& current = CurrentSettingsTransaction();
  // A joined transaction keeps the outer one's kind, so a kWrite inside a kRead stays read-only.
  if (current.open) {
    state_->joined = true;
    return;
  }
  const bool writing = kind == Kind::kWrite;
  state_->connection = SqliteSettingsConnection::Open(
      writing ? SqliteSettingsConnection::Access::kWrite : SqliteSettingsConnection::Access::kRead);
  // IMMEDIATE takes the write lock now, waiting out other writers: the reads that follow then
  // see the state this transaction's writes will replace.
  if (state_->connection &&
      state_->connection->Execute(writing ? "BEGIN IMMEDIATE" : "BEGIN") != SQLITE_OK) {
    // A failed BEGIN drops the connection, but open is still set, so the thread's store operations
    // fail.
    state_->connection.reset();
  }
  current.open = true;
  current.writable = writing;
  current.connection = state_->connection ? &*state_->connection : nullptr;
}

SettingsTransaction::~SettingsTransaction() {
  if (state_->joined) {
    return;
  }
  if (state_->connection && !state_->committed) {
    state_->connection->Execute("ROLLBACK");
  }
  // This is cleared after ROLLBACK but before state_ closes the connection.
  CurrentSettingsTransaction() = ThreadSettingsTransaction{};
  // The connection closes after the thread has stopped using it.
}

bool SettingsTransaction::IsActive() const {
  if (state_->joined) {
    return CurrentSettingsTransaction().connection != nullptr;
  }
  return state_->connection.has_value();
}

bool SettingsTransaction::FoundDamage() const {
  return !state_->joined && state_->connection && state_->connection->FoundBroken();
}

bool SettingsTransaction::Commit() {
  if (state_->joined) {
    // Joined transactions only report whether the outer one has a connection; the outer one
    // commits.
    return IsActive();
  }
  if (!state_->connection || state_->committed) {
    return state_->committed;
  }
  // A failed COMMIT leaves committed false, so the destructor rolls back.
  state_->committed = state_->connection->Execute("COMMIT") == SQLITE_OK;
  return state_->committed;
}

}  // namespace pelmora
