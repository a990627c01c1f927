#pragma once

#include <memory>

namespace pelmora {

// Makes the store operations of one thread, for the life of this object, one atomic unit against
// other processes: a reader sees one consistent state of the store, and a writer's reads and writes
// are not interleaved with another copy's update (the last writer still wins).
//
// SQLite form: a kRead scope is a deferred transaction, a kWrite scope a BEGIN IMMEDIATE one, both
// on one connection that every SettingsStoreKey operation of this thread uses until the scope
// ends. A kRead scope never creates the database. When the database cannot be opened or locked
// (another copy holding it past the busy timeout), the scope is not active and every operation
// inside it fails rather than running outside the transaction.
//
// Registry form (settings_transaction_win32.cpp): the registry has no transactions the viewer
// could use; the scope does nothing, IsActive() and Commit() return true.
//
// Scopes do not nest: a scope opened while another is open on the thread joins the outer one.
// Only reads belong in a kRead scope.
class SettingsTransaction {
 public:
  enum class Kind { kRead, kWrite };

  explicit SettingsTransaction(Kind kind);
  ~SettingsTransaction();  // rolls back what was not committed

  SettingsTransaction(const SettingsTransaction&) = delete;
  SettingsTransaction& operator=(const SettingsTransaction&) = delete;

  bool IsActive() const;

  // Makes the scope's writes visible to others; true on success. A joined scope commits nothing
  // and returns whether the outer scope is active.
  [[nodiscard]] bool Commit();

  // Whether an operation of this scope found the store damaged. The scope's work is then lost,
  // and once the scope has ended the damaged store has been set aside for a fresh one, on which
  // the caller can make its update again. Always false for a joined scope and on the registry.
  bool FoundDamage() const;

 private:
  struct State;  // the platform's
  std::unique_ptr<State> state_;
};

}  // namespace pelmora
