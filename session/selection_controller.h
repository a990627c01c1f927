#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "session/list_key.h"
#include "session/row_selection.h"

namespace pelmora {

// What a key press did to the list.
struct KeyResult {
  bool handled = false;               // the key means something to the list
  bool selectionChanged = false;      // the set of selected rows differs
  std::optional<uint32_t> rowToShow;  // the focus moved here: scroll it into view
};

// The selection rules of a record list, as desktop lists have them: click, Shift+click,
// Ctrl+click, drag, right click, the navigation keys, Space and select-all. Holds the selected
// rows (a range set), the focused row and the anchor that Shift extends from; a front end turns
// its input events into these calls and paints from the state. Calls that change the selected
// rows return true when the set of rows differs afterwards.
class SelectionController {
 public:
  const RowSelection& Selection() const { return selection_; }
  int64_t FocusRow() const { return focus_; }
  int64_t AnchorRow() const { return anchor_; }
  bool Dragging() const { return dragging_; }

  // While a long command reads the selection (a copy, an export), the user's clicks, drags and
  // keys leave it as it is; the session's own calls still apply.
  void SetLocked(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }

  // Forgets everything: the list got a new row count.
  void Reset();
  bool DeselectAll();
  // Selects `row` and gives it the focus; the other selected rows stay selected.
  bool SelectAndFocus(uint32_t row);
  bool SelectOnly(uint32_t row);
  bool SelectAll(uint32_t count);
  // Puts a selection that was worked out elsewhere in place (rows renumbered by a new row order).
  void Replace(std::vector<RowRange> ranges, int64_t focus, int64_t anchor);

  // A left-button press on a row; a drag from it may follow.
  bool Press(uint32_t row, Modifiers modifiers);
  // A left-button press below the last row.
  bool PressBelowRows(Modifiers modifiers);
  // The mouse moved to `row` with the button held (the front end clamps it to existing rows).
  bool DragTo(uint32_t row);
  void Release();
  // A right click keeps a selection it lands in and selects its row otherwise.
  bool RightClick(uint32_t row);

  // `top` is the first row shown, `page` the rows that fit the view, `count` the row count.
  KeyResult Key(ListKey key, Modifiers modifiers, uint32_t top, uint32_t page, uint32_t count);

 private:
  bool Click(uint32_t row, Modifiers modifiers);
  KeyResult MoveFocusTo(uint32_t row, Modifiers modifiers);
  void AnchorAtFocusOr(uint32_t row);

  RowSelection selection_;
  int64_t focus_ = -1;
  int64_t anchor_ = -1;
  bool dragging_ = false;
  bool locked_ = false;
  std::vector<RowRange> beforeDrag_;
};

}  // namespace pelmora
