#include "settings/settings_transaction.h"

namespace pelmora {

// The registry offers the viewer no transactions: every store operation takes effect at once and
// the last writer wins, so a scope has nothing to hold.
struct SettingsTransaction::State {};

SettingsTransaction::SettingsTransaction(Kind /*kind*/) : state_(std::make_unique<State>()) {}

SettingsTransaction::~SettingsTransaction() = default;

bool SettingsTransaction::IsActive() const {
  return true;
}

bool SettingsTransaction::Commit() {
  return true;
}

bool SettingsTransaction::FoundDamage() const {
  return false;
}

}  // namespace pelmora
