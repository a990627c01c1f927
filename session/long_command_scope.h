#pragma once

#include "session/busy_scope.h"
#include "session/selection_controller.h"

namespace pelmora {

// The long commands: besides the busy flag, the user's clicks and keys leave the selection as
// the command found it, whatever the progress dialog lets through.
class LongCommandScope {
 public:
  LongCommandScope(bool& busy, SelectionController& selection)
      : scope_(busy), selection_(selection), wasLocked_(selection.Locked()) {
    if (scope_.Entered()) {
      selection_.SetLocked(true);
    }
  }
  ~LongCommandScope() {
    if (scope_.Entered()) {
      selection_.SetLocked(wasLocked_);
    }
  }
  LongCommandScope(const LongCommandScope&) = delete;
  LongCommandScope& operator=(const LongCommandScope&) = delete;

  [[nodiscard]] bool Entered() const { return scope_.Entered(); }

 private:
  BusyScope scope_;
  SelectionController& selection_;
  bool wasLocked_;
};

}  // namespace pelmora
