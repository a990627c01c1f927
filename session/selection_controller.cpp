#include "session/selection_controller.h"

#include <utility>

#include "session/list_navigation.h"

namespace pelmora {

void SelectionController::Reset() {
  selection_.Clear();
  focus_ = -1;
  anchor_ = -1;
  dragging_ = false;
  beforeDrag_.clear();
}

bool SelectionController::DeselectAll() {
  const bool changed = !selection_.Empty();
  selection_.Clear();
  return changed;
}

bool SelectionController::SelectAndFocus(uint32_t row) {
  const bool changed = !selection_.Contains(row);
  selection_.Add(row, row);
  focus_ = row;
  anchor_ = row;
  return changed;
}

bool SelectionController::SelectOnly(uint32_t row) {
  const bool changed = selection_.Ranges() != std::vector<RowRange>{{row, row}};
  selection_.Assign(row, row);
  focus_ = row;
  anchor_ = row;
  return changed;
}

bool SelectionController::SelectAll(uint32_t count) {
  if (count == 0) {
    return false;
  }
  const bool changed = selection_.Ranges() != std::vector<RowRange>{{0, count - 1}};
  selection_.Assign(0, count - 1);
  return changed;
}

void SelectionController::Replace(std::vector<RowRange> ranges, int64_t focus, int64_t anchor) {
  selection_.Assign(ranges);
  focus_ = focus;
  anchor_ = anchor;
  dragging_ = false;
  beforeDrag_.clear();
}

void SelectionController::AnchorAtFocusOr(uint32_t row) {
  if (anchor_ < 0) {
    anchor_ = focus_ >= 0 ? focus_ : row;
  }
}

bool SelectionController::Click(uint32_t row, Modifiers modifiers) {
  const std::vector<RowRange> before = selection_.Ranges();
  if (Has(modifiers, Modifiers::kShift)) {
    AnchorAtFocusOr(row);
    if (Has(modifiers, Modifiers::kControl)) {
      selection_.Add(static_cast<uint32_t>(anchor_), row);
    } else {
      selection_.Assign(static_cast<uint32_t>(anchor_), row);
    }
  } else if (Has(modifiers, Modifiers::kControl)) {
    selection_.Toggle(row);
    anchor_ = row;
  } else {
    selection_.Assign(row, row);
    anchor_ = row;
  }
  focus_ = row;
  return before != selection_.Ranges();
}

bool SelectionController::Press(uint32_t row, Modifiers modifiers) {
  if (locked_) {
    return false;
  }
  // A drag from here adds its range to what was selected before the press when Control is
  // held, and replaces it otherwise.
  beforeDrag_ = Has(modifiers, Modifiers::kControl) ? selection_.Ranges() : std::vector<RowRange>{};
  const bool changed = Click(row, modifiers);
  dragging_ = true;
  return changed;
}

bool SelectionController::PressBelowRows(Modifiers modifiers) {
  if (locked_) {
    return false;
  }
  // A click on the empty area below the rows drops the selection, unless it extends it.
  if (Has(modifiers, Modifiers::kShift) || Has(modifiers, Modifiers::kControl)) {
    return false;
  }
  return DeselectAll();
}

bool SelectionController::DragTo(uint32_t row) {
  if (!dragging_ || anchor_ < 0 || locked_) {
    return false;
  }
  const std::vector<RowRange> before = selection_.Ranges();
  selection_.Assign(beforeDrag_);
  selection_.Add(static_cast<uint32_t>(anchor_), row);
  focus_ = row;
  return before != selection_.Ranges();
}

void SelectionController::Release() {
  dragging_ = false;
  beforeDrag_.clear();
}

bool SelectionController::RightClick(uint32_t row) {
  if (locked_) {
    return false;
  }
  if (!selection_.Contains(row)) {
    return SelectOnly(row);
  }
  focus_ = row;
  return false;
}

KeyResult SelectionController::MoveFocusTo(uint32_t row, Modifiers modifiers) {
  KeyResult result{true, false, row};
  const bool shift = Has(modifiers, Modifiers::kShift);
  const bool control = Has(modifiers, Modifiers::kControl);
  if (shift) {
    AnchorAtFocusOr(row);
    const std::vector<RowRange> before = selection_.Ranges();
    if (control) {
      selection_.Add(static_cast<uint32_t>(anchor_), row);
    } else {
      selection_.Assign(static_cast<uint32_t>(anchor_), row);
    }
    focus_ = row;
    result.selectionChanged = before != selection_.Ranges();
  } else if (control) {
    // Control moves only the focus; Control+Space then toggles the focused row.
    focus_ = row;
  } else {
    result.selectionChanged = SelectOnly(row);
  }
  return result;
}

KeyResult SelectionController::Key(ListKey key, Modifiers modifiers, uint32_t top, uint32_t page,
                                   uint32_t count) {
  if (count == 0 || locked_) {
    return {};
  }
  if (const std::optional<uint32_t> target = NavigationTarget(key, focus_, top, page, count)) {
    // Control with an arrow or a page key moves only the focus (Control+Space then toggles a
    // row), but Control+Home and Control+End go to the ends as Home and End do: a jump to a row
    // far out of view that left the selection behind would make Copy take rows nobody sees.
    const bool jump = key == ListKey::kHome || key == ListKey::kEnd;
    return MoveFocusTo(*target,
                       jump && !Has(modifiers, Modifiers::kShift) ? Modifiers::kNone : modifiers);
  }
  switch (key) {
    case ListKey::kSelectAll:
      return {true, SelectAll(count), std::nullopt};
    case ListKey::kSpace: {
      if (focus_ < 0 || Has(modifiers, Modifiers::kAlt)) {
        return {};
      }
      const auto row = static_cast<uint32_t>(focus_);
      if (Has(modifiers, Modifiers::kControl)) {
        selection_.Toggle(row);
        anchor_ = row;
        return {true, true, std::nullopt};
      }
      return MoveFocusTo(row, modifiers);
    }
    default:
      return {};
  }
}

}  // namespace pelmora
