#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/column_chooser.h"
#include "session/list_viewport.h"
#include "session/row_selection.h"
#include "session/selection_controller.h"
#include "winviewer/row_note_tooltip.h"
#include "winviewer/scroll_bar_marks.h"

namespace pelmora {
class RecordRows;
}

namespace pelmora::win {

// The record list of the Windows window: a window class of its own that paints only the rows in
// view, straight from the session's row source, and scrolls through the scroll mapping, so that
// every action costs the same at a thousand rows and at four billion. A header control names the
// columns. Selection and key rules come from the session's selection controller; this class only
// turns mouse and keys into its calls and paints the result.
//
// It answers a few list-view messages as the list control would (LVM_GETITEMCOUNT,
// LVM_GETNEXTITEM with LVNI_SELECTED or LVNI_FOCUSED, LVM_GETSELECTEDCOUNT, LVM_GETTOPINDEX,
// LVM_GETCOUNTPERPAGE, LVM_ENSUREVISIBLE) and tells its parent by WM_NOTIFY: NM_DBLCLK
// (NMITEMACTIVATE with row and column, -1 outside), LVN_ITEMCHANGED when the selection or the
// focus changed (NMITEMACTIVATE, its lParam 1 when the user chose the row with the mouse, 2 with
// a key), LVN_KEYDOWN after a list key was handled (NMLVKEYDOWN, its flags the ListKey + 1),
// LVN_ENDSCROLL after the user scrolled (scroll bar or wheel), and NM_CHAR for a character that
// starts a search text.
//
// Which rows are in view and how they scroll is the session's ListViewport; the columns (widths
// from the font, hide, show, fit, remember) its ColumnChooser, offered on the header's
// right-click menu. Flagged rows are tinted, and the vertical scroll bar marks where flags lie.
class RecordListWindow {
 public:
  // Registers the window class named in the dialog template; once per process.
  static bool RegisterWindowClass(HINSTANCE instance);
  // The object behind a window of the class, or null.
  static RecordListWindow* FromHandle(HWND window);

  RecordListWindow(const RecordListWindow&) = delete;
  RecordListWindow& operator=(const RecordListWindow&) = delete;

  HWND Handle() const { return window_; }
  HWND Header() const { return header_; }

  // Where the cells come from, and the selection rules with their state; both outlive the window.
  void SetSources(const RecordRows* rows, SelectionController* selection);
  // The row source's row count or the selection changed (a new log, mode, search or Clear):
  // the scroll range follows and the visible rows are painted again.
  void RowsChanged();
  uint32_t RowCount() const { return viewport_.RowCount(); }
  // Paints every visible cell again.
  void RepaintRows();
  // Where the scroll-bar marks come from (the session's FlagMarkRuns, or none).
  void SetMarkSource(ScrollBarMarks::Source source);
  // The flags changed: rows and marks are painted again.
  void FlagsChanged();
  // The marks as the scroll bar shows them now.
  const std::vector<MarkRun>& MarkRuns() { return marks_.Runs(window_); }

  const SelectionController& Selection() const { return *selection_; }
  // After the selection was changed from outside (navigation): repaint and tell the parent.
  void SelectionChangedOutside();
  // The row of the notice being sent, whole: a notice carries it as an int, clamped at 2^31 - 1.
  int64_t NotifiedRow() const { return notifiedRow_; }

  // Brings the row into view as the session's answer says (a few rows of context, or at the top).
  void ShowRow(uint32_t row, ShowRowAs how);
  // Scrolls as little as puts the row fully in view, as the keys do.
  void EnsureRowVisible(uint32_t row);
  uint32_t TopRow() const { return viewport_.TopRow(); }
  void SetTopRow(int64_t row);
  uint32_t FullyVisibleRowCount() const { return viewport_.FullyVisibleRows(); }
  int RowHeight() const { return viewport_.RowHeight(); }
  int HeaderHeight() const { return headerHeight_; }
  // Row and column under a client point, -1 each where there is none.
  int64_t RowAt(int y) const;
  int ColumnAt(int x) const;
  int ColumnWidth(int column) const;
  // Shows or hides a column, as the header's menu does (the last shown one stays).
  void SetColumnShown(int column, bool shown);
  // Fits a column to its heading and the rows in view, as a double-click on its divider does.
  void FitColumn(int column);

 private:
  explicit RecordListWindow(HWND window);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  enum class Cause { kMouse, kKey, kFromOutside };

  void CreateHeader();
  void ApplyColumnLayout();
  void StoreColumnWidths();
  // Answers a notice of the header: true where the header must not go on (a hidden column's
  // divider dragged).
  bool OnHeaderNotice(const NMHDR& notice);
  void ShowColumnMenu();
  int TextWidth(std::string_view text, HWND fontOf) const;
  void Layout();
  void UpdateScrollBars();
  void OnVerticalScroll(int request);
  void OnHorizontalScroll(int request);
  void ScrollHorizontallyTo(int offset);
  // After the viewport moved its top row: the bar follows and the rows repaint.
  void TopRowMoved(bool moved);
  void Paint(HDC dc, const RECT& dirty);

  void OnKeyDown(WPARAM key);
  // The Menu key and Shift+F10 ask the parent for the focused row's context menu (WM_CONTEXTMENU
  // with lParam -1); true when `key` of `message` was one of them (or the Menu key's release).
  bool OnContextMenuKey(UINT message, WPARAM key);
  void OnChar(WPARAM character);
  void OnButtonDown(UINT message, LPARAM lParam, WPARAM keys);
  void OnMouseMove(LPARAM lParam);
  void OnDoubleClick(LPARAM lParam);
  void OnWheel(WPARAM wParam);
  void DragTo(POINT point);
  void AfterSelection(bool changed, Cause cause = Cause::kMouse);
  void Notify(UINT code, int64_t row, int column, UINT character = 0,
              Cause cause = Cause::kFromOutside) const;
  LRESULT NextItem(int64_t start, UINT flags) const;

  static constexpr UINT_PTR kAutoScrollTimer = 1;
  static constexpr UINT kStoreColumnWidths = WM_APP + 1;
  static constexpr UINT kAutoScrollIntervalMs = 50;
  static constexpr int kHorizontalLine = 20;  // pixels per arrow key or scroll-bar arrow

  HWND window_;
  HWND header_ = nullptr;
  HFONT font_ = nullptr;
  HIMAGELIST flagImages_ = nullptr;
  RowNoteTooltip noteTip_;
  ScrollBarMarks marks_;
  const RecordRows* rows_ = nullptr;
  SelectionController* selection_ = nullptr;
  SelectionController idleSelection_;  // stands in until the sources are set
  ListViewport viewport_;
  std::optional<ColumnChooser> columns_;  // made once the font is known

  int horizontalOffset_ = 0;
  int headerHeight_ = 0;

  bool dragging_ = false;
  POINT lastDragPoint_{};
  mutable int64_t notifiedRow_ = -1;
};

}  // namespace pelmora::win
