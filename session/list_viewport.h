#pragma once

#include <cstdint>

#include "session/scroll_mapping.h"
#include "session/window_update.h"

namespace pelmora {

// A scroll request of the list's scroll bar or keys, in rows (a bar unit may cover many rows).
enum class ScrollAction { kLineUp, kLineDown, kPageUp, kPageDown, kToTop, kToBottom };

// The rows a paint covers: first..last, empty when last < first.
struct RowSpan {
  int64_t first = 0;
  int64_t last = -1;
};

// What one step of a selecting drag does: the row the selection now reaches, and whether the
// pointer is outside the rows so that a timer keeps scrolling.
struct DragOutcome {
  uint32_t row = 0;
  bool keepScrolling = false;
};

// The record list's view of its rows, the same for every toolkit: which row is at the top, how
// many fit, where each row lies, and how the scroll bar, the wheel, a drag and "show this row"
// move it. Heights are in pixels of the rows' area (below the header); the toolkit measures the
// font and the area and paints what this says. Every move keeps the top row in range, so that a
// list of four billion rows and an empty one behave alike.
class ListViewport {
 public:
  // Rows shown above or below a row brought into view with context (F3, the flag buttons).
  static constexpr uint32_t kContextRows = 3;
  // Wheel delta of one notch, as both platforms report it.
  static constexpr int kWheelNotch = 120;

  // Tall enough for the font's line and for the 16-pixel flag image, with room around both.
  static int RowHeightFor(int fontHeight);

  void SetRowCount(uint32_t count);
  void SetRowHeight(int pixels);
  void SetAreaHeight(int pixels);

  uint32_t RowCount() const { return count_; }
  int RowHeight() const { return rowHeight_; }
  uint32_t TopRow() const { return top_; }
  // Rows that fit the area entirely (at least 1).
  uint32_t FullyVisibleRows() const;
  const ScrollMapping& Mapping() const { return mapping_; }
  int BarValue() const { return mapping_.ValueForRow(top_); }
  int BarPage() const { return mapping_.PageStep(FullyVisibleRows()); }

  // Each move answers whether the top row changed (the view must be painted again).
  bool SetTopRow(int64_t row);
  bool Scroll(ScrollAction action);
  bool ScrollToBarValue(int value);
  // `delta` in the platform's wheel units; part notches (touchpads) add up until they make one.
  bool Wheel(int delta, int linesPerNotch);
  // Brings the row into view: as little as possible (kWithContext without context is what the
  // keys use), with kContextRows rows beyond it where the move comes from afar, or at the top.
  bool ShowRow(uint32_t row, ShowRowAs how);
  bool ShowRowMinimally(uint32_t row);

  // The row at `y` pixels below the top of the area, -1 where there is none.
  int64_t RowAt(int y) const;
  // Where the row's top lies in the area (it may lie outside, far off rows held to ±2^30).
  int RowTop(uint32_t row) const;
  // The rows that meet the pixel lines top..bottom (inclusive) of the area.
  RowSpan RowsBetween(int top, int bottom) const;
  // One step of a selecting drag with the pointer at `y` (the area's height is what was set):
  // scrolls a row when it is outside, and says which row the selection reaches.
  DragOutcome DragTo(int y);

 private:
  void Clamp();

  uint32_t count_ = 0;
  int rowHeight_ = 18;
  int areaHeight_ = 0;
  uint32_t top_ = 0;
  int wheelRemainder_ = 0;
  ScrollMapping mapping_;
};

}  // namespace pelmora
