// The record list's keyboard and mouse: keys, clicks, drags with their auto-scroll, the wheel,
// and what it tells its parent. Every selection rule is the selection controller's.
#include "winviewer/record_list_window.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>

#include "session/list_key.h"

namespace pelmora::win {

namespace {

// GetKeyState's high bit marks a key held as of the message being handled, which makes the
// returned SHORT negative.
Modifiers HeldModifiers() {
  Modifiers held = Modifiers::kNone;
  if (GetKeyState(VK_SHIFT) < 0) {
    held = held | Modifiers::kShift;
  }
  if (GetKeyState(VK_CONTROL) < 0) {
    held = held | Modifiers::kControl;
  }
  if (GetKeyState(VK_MENU) < 0) {
    held = held | Modifiers::kAlt;
  }
  return held;
}

// Every other key yields nullopt; OnKeyDown handles Ctrl+A and the horizontal arrows itself.
std::optional<ListKey> KeyOf(WPARAM key) {
  switch (key) {
    case VK_UP:
      return ListKey::kUp;
    case VK_DOWN:
      return ListKey::kDown;
    case VK_PRIOR:
      return ListKey::kPageUp;
    case VK_NEXT:
      return ListKey::kPageDown;
    case VK_HOME:
      return ListKey::kHome;
    case VK_END:
      return ListKey::kEnd;
    case VK_SPACE:
      return ListKey::kSpace;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Shift+F10 can arrive as a system key, so Handle calls this for system key messages as well;
// false passes the key on to OnKeyDown or default handling.
bool RecordListWindow::OnContextMenuKey(UINT message, WPARAM key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool menuKey = key == VK_APPS || (key == VK_F10 && shift);
  if (!menuKey) {
    return false;
  }
  // Only the press opens it; the release is swallowed so that no second menu follows.
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    // An lParam of -1 is the Windows convention for a context menu asked for from the keyboard,
    // with no click point to read.
    SendMessageW(GetParent(window_), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_), -1);
  }
  return true;
}

// Order matters: the controller changes the state, its row is scrolled into view, the repaint and
// LVN_ITEMCHANGED follow, and LVN_KEYDOWN comes last, so the parent sees what the key produced.
void RecordListWindow::OnKeyDown(WPARAM key) {
  const Modifiers modifiers = HeldModifiers();
  if (key == VK_LEFT || key == VK_RIGHT) {
    // Not clamped here: UpdateScrollBars clamps the offset, so Left at offset 0 gives -20 and then
    // 0.
    ScrollHorizontallyTo(horizontalOffset_ + (key == VK_LEFT ? -kHorizontalLine : kHorizontalLine));
    return;
  }
  std::optional<ListKey> listKey = KeyOf(key);
  if (key == 'A' && Has(modifiers, Modifiers::kControl)) {
    listKey = ListKey::kSelectAll;
  }
  if (!listKey) {
    return;
  }
  const KeyResult result =
      selection_->Key(*listKey, modifiers, TopRow(), FullyVisibleRowCount(), RowCount());
  if (result.rowToShow) {
    EnsureRowVisible(*result.rowToShow);
  }
  AfterSelection(result.selectionChanged, Cause::kKey);
  const HWND parent = GetParent(window_);
  if (parent != nullptr) {
    NMLVKEYDOWN notice{};
    const auto id = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
    notice.hdr = {window_, id, LVN_KEYDOWN};
    notice.wVKey = static_cast<WORD>(key);
    // wVKey keeps the raw key, so Ctrl+A arrives as 'A' with the flags of kSelectAll.
    notice.flags = static_cast<UINT>(*listKey) + 1;
    SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notice));
  }
}

void RecordListWindow::OnChar(WPARAM character) {
  // Space was already handled as kSpace by OnKeyDown; control characters below 0x20 and DEL count
  // as not printable.
  const bool printable = character >= 0x20 && character != 0x7F;
  if (character == ' ' || !TypingStartsSearch(printable, HeldModifiers())) {
    return;
  }
  Notify(NM_CHAR, selection_->FocusRow(), 0, static_cast<UINT>(character));
}

// Modifiers come from the message's own flags, the state at the click. Only a left press on a row
// starts a drag; capture keeps the moves and the release arriving even outside the window.
void RecordListWindow::OnButtonDown(UINT message, LPARAM lParam, WPARAM keys) {
  SetFocus(window_);
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int64_t row = RowAt(point.y);
  Modifiers modifiers = Modifiers::kNone;
  if ((keys & MK_SHIFT) != 0) {
    modifiers = modifiers | Modifiers::kShift;
  }
  if ((keys & MK_CONTROL) != 0) {
    modifiers = modifiers | Modifiers::kControl;
  }
  bool changed = false;
  if (message == WM_RBUTTONDOWN) {
    if (row >= 0) {
      changed = selection_->RightClick(static_cast<uint32_t>(row));
    }
  } else if (row < 0) {
    changed = selection_->PressBelowRows(modifiers);
  } else {
    changed = selection_->Press(static_cast<uint32_t>(row), modifiers);
    dragging_ = true;
    lastDragPoint_ = point;
    SetCapture(window_);
  }
  // Cause defaults to kMouse, so LVN_ITEMCHANGED carries lParam 1.
  AfterSelection(changed);
}

void RecordListWindow::OnMouseMove(LPARAM lParam) {
  if (dragging_) {
    DragTo({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  }
}

// Used by mouse moves and by the auto-scroll timer, which replays lastDragPoint_ while the
// viewport reports keepScrolling; SetTimer with the same id restarts the one timer rather than
// adding another.
void RecordListWindow::DragTo(POINT point) {
  lastDragPoint_ = point;
  const uint32_t top = TopRow();
  const DragOutcome step = viewport_.DragTo(point.y - headerHeight_);
  TopRowMoved(top != TopRow());
  if (step.keepScrolling) {
    SetTimer(window_, kAutoScrollTimer, kAutoScrollIntervalMs, nullptr);
  } else {
    KillTimer(window_, kAutoScrollTimer);
  }
  if (RowCount() > 0) {
    AfterSelection(selection_->DragTo(step.row));
  }
}

// The first click of the pair already came as WM_LBUTTONDOWN and set the selection; this only
// tells the parent.
void RecordListWindow::OnDoubleClick(LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  Notify(NM_DBLCLK, RowAt(point.y), ColumnAt(point.x));
}

void RecordListWindow::OnWheel(WPARAM wParam) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // WHEEL_PAGESCROLL asks for a page per notch, taken here as the fully visible rows.
  if (lines == WHEEL_PAGESCROLL) {
    lines = FullyVisibleRowCount();
  }
  const bool moved = viewport_.Wheel(GET_WHEEL_DELTA_WPARAM(wParam), static_cast<int>(lines));
  TopRowMoved(moved);
  if (moved) {
    Notify(LVN_ENDSCROLL, -1, 0);
  }
}

void RecordListWindow::SelectionChangedOutside() {
  AfterSelection(true, Cause::kFromOutside);
}

void RecordListWindow::AfterSelection(bool changed, Cause cause) {
  InvalidateRect(window_, nullptr, FALSE);
  if (changed) {
    Notify(LVN_ITEMCHANGED, selection_->FocusRow(), 0, 0, cause);
  }
}

// The notice can live on the stack because SendMessageW returns only after the parent handled it;
// notifiedRow_ is mutable so this const method can record it for NotifiedRow() during the send.
void RecordListWindow::Notify(UINT code, int64_t row, int column, UINT character,
                              Cause cause) const {
  const HWND parent = GetParent(window_);
  if (parent == nullptr) {
    return;
  }
  const auto id = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
  if (code == NM_CHAR) {
    NMCHAR notice{};
    notice.hdr = {window_, id, code};
    notice.ch = character;
    SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notice));
    return;
  }
  NMITEMACTIVATE notice{};
  notice.hdr = {window_, id, code};
  // The notice's row is an int; past row 2^31 the parent reads the whole row from NotifiedRow().
  notifiedRow_ = row;
  // Row 3,000,000,000 goes out as INT_MAX while NotifiedRow() gives it whole; -1 passes through
  // unchanged.
  notice.iItem = row > INT_MAX ? INT_MAX : static_cast<int>(row);
  notice.iSubItem = column;
  notice.lParam = cause == Cause::kMouse ? 1 : cause == Cause::kKey ? 2 : 0;
  SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&notice));
}

// LVNI_FOCUSED wins when both flags are set: focus 5 gives 5 from start -1 and -1 from start 5.
// With no flag, start RowCount() - 1 gives -1.
LRESULT RecordListWindow::NextItem(int64_t start, UINT flags) const {
  if ((flags & LVNI_FOCUSED) != 0) {
    const int64_t focus = selection_->FocusRow();
    return focus > start ? static_cast<LRESULT>(focus) : -1;
  }
  if ((flags & LVNI_SELECTED) != 0) {
    return static_cast<LRESULT>(selection_->Selection().NextAfter(start));
  }
  return start + 1 < RowCount() ? static_cast<LRESULT>(start + 1) : -1;
}

}  // namespace pelmora::win
