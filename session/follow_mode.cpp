/*
 * Follow turns off when a user action leaves the focus or the view short of the last row, and
 * turns on only when End lands the focus there; an empty list has no last row.
 */
#include "session/follow_mode.h"

namespace pelmora {

void FollowMode::AfterKey(ListKey key, int64_t focusRow, uint32_t rowCount) {
  if (key == ListKey::kEnd && IsLastRow(focusRow, rowCount)) {
    on_ = true;
    return;
  }
  // Space and select-all change the selection, not where the list looks.
  const bool moves = key != ListKey::kSpace && key != ListKey::kSelectAll;
  // A moving key that lands on the last row leaves follow as it was.
  if (moves && !IsLastRow(focusRow, rowCount)) {
    on_ = false;
  }
}

void FollowMode::AfterSelect(int64_t focusRow, uint32_t rowCount) {
  if (!IsLastRow(focusRow, rowCount)) {
    on_ = false;
  }
}

void FollowMode::AfterUserScroll(int64_t lastVisibleRow, uint32_t rowCount) {
  if (rowCount > 0 && lastVisibleRow < static_cast<int64_t>(rowCount) - 1) {
    on_ = false;
  }
}

}  // namespace pelmora
