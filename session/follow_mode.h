#pragma once

#include <cstdint>

#include "session/list_key.h"

namespace pelmora {

// Follow: while it is on, the list keeps its last row in view as records arrive. Off by default.
// The user turns it on with the Follow command or by pressing End, which takes the focus to the
// last row; scrolling up or moving the focus to another row turns it off again.
class FollowMode {
 public:
  bool On() const { return on_; }
  void Set(bool on) { on_ = on; }
  bool Toggle() { return on_ = !on_; }

  // A key moved the list's focus to `focusRow` of `rowCount` rows.
  void AfterKey(ListKey key, int64_t focusRow, uint32_t rowCount);
  // The user selected rows with the mouse and left the focus on `focusRow`.
  void AfterSelect(int64_t focusRow, uint32_t rowCount);
  // The user scrolled the view; `lastVisibleRow` is the last row it shows (partly or whole).
  void AfterUserScroll(int64_t lastVisibleRow, uint32_t rowCount);

 private:
  static bool IsLastRow(int64_t row, uint32_t rowCount) {
    return rowCount > 0 && row == static_cast<int64_t>(rowCount) - 1;
  }

  bool on_ = false;
};

}  // namespace pelmora
