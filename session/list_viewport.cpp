/*
 * Keeps the top row within 0..MaxTopRow, which Clamp recomputes whenever the row count, row height
 * or area height changes. Every move goes through SetTopRow, which clamps and reports whether the
 * top changed. The scroll bar values are translated through the ScrollMapping that holds the
 * maximum top row.
 */
#include "session/list_viewport.h"

#include <algorithm>

#include "session/drag_scroll.h"
#include "session/top_row_showing.h"

namespace pelmora {

namespace {

constexpr int kFlagImageHeight = 16;
constexpr int kFarRowPixels = 1 << 30;

}  // namespace

int ListViewport::RowHeightFor(int fontHeight) {
  // A 12-pixel font gives max(16, 18) = 18 pixels, and a 20-pixel font gives 24.
  return std::max(fontHeight + 4, kFlagImageHeight + 2);
}

void ListViewport::SetRowCount(uint32_t count) {
  count_ = count;
  Clamp();
}

void ListViewport::SetRowHeight(int pixels) {
  // At least 1, since FullyVisibleRows and RowAt divide by it.
  rowHeight_ = std::max(pixels, 1);
  Clamp();
}

void ListViewport::SetAreaHeight(int pixels) {
  areaHeight_ = std::max(pixels, 0);
  Clamp();
}

uint32_t ListViewport::FullyVisibleRows() const {
  // An area smaller than one row still counts as one, so paging always moves.
  return static_cast<uint32_t>(std::max(areaHeight_ / rowHeight_, 1));
}

void ListViewport::Clamp() {
  const uint32_t page = FullyVisibleRows();
  // The last top row leaves the final page full: 100 rows with 10 to a page give 90, and no more
  // rows than a page give 0.
  mapping_.SetMaxTopRow(count_ > page ? count_ - page : 0);
  top_ = std::min(top_, mapping_.MaxTopRow());
}

bool ListViewport::SetTopRow(int64_t row) {
  // The clamp happens in 64 bits before narrowing, so negative or huge requests land on 0 or
  // MaxTopRow.
  const auto top = static_cast<uint32_t>(std::clamp<int64_t>(row, 0, mapping_.MaxTopRow()));
  const bool changed = top != top_;
  top_ = top;
  return changed;
}

bool ListViewport::Scroll(ScrollAction action) {
  const int64_t page = FullyVisibleRows();
  switch (action) {
    case ScrollAction::kLineUp:
      return SetTopRow(int64_t{top_} - 1);
    case ScrollAction::kLineDown:
      return SetTopRow(int64_t{top_} + 1);
    case ScrollAction::kPageUp:
      return SetTopRow(int64_t{top_} - page);
    case ScrollAction::kPageDown:
      return SetTopRow(int64_t{top_} + page);
    case ScrollAction::kToTop:
      return SetTopRow(0);
    case ScrollAction::kToBottom:
      return SetTopRow(mapping_.MaxTopRow());
  }
  return false;
}

bool ListViewport::ScrollToBarValue(int value) {
  return SetTopRow(mapping_.RowForValue(value));
}

bool ListViewport::Wheel(int delta, int linesPerNotch) {
  wheelRemainder_ += delta;
  // Division truncates toward zero, so part notches of either sign stay in the remainder: deltas
  // of 60 and 60 make one notch, and a positive delta scrolls up.
  const int notches = wheelRemainder_ / kWheelNotch;
  wheelRemainder_ -= notches * kWheelNotch;
  return notches != 0 && SetTopRow(int64_t{top_} - int64_t{notches} * std::max(linesPerNotch, 1));
}

bool ListViewport::ShowRowMinimally(uint32_t row) {
  return row < count_ && SetTopRow(TopRowShowing(row, top_, FullyVisibleRows()));
}

bool ListViewport::ShowRow(uint32_t row, ShowRowAs how) {
  if (row >= count_) {
    return false;
  }
  if (how == ShowRowAs::kTop) {
    return SetTopRow(row);
  }
  // A small view keeps every row it has for the row itself and the ones next to it.
  const uint32_t page = FullyVisibleRows();
  // Context shrinks to a third of a small page: a page of 10 keeps 3 rows, a page of 4 keeps 1 and
  // a page of 1 keeps none.
  const int64_t context = std::min<int64_t>(kContextRows, (page - 1) / 3);
  const int64_t first = int64_t{top_} + context;
  const int64_t last = int64_t{top_} + page - 1 - context;
  // Example with top 100, page 20 and context 3: rows 103..116 need no move, while row 120 gives
  // top 120 + 3 - 20 + 1 = 104, leaving 3 rows below it.
  if (row < first) {
    return SetTopRow(int64_t{row} - context);
  }
  if (row > last) {
    return SetTopRow(int64_t{row} + context - page + 1);
  }
  return false;
}

int64_t ListViewport::RowAt(int y) const {
  if (y < 0) {
    return -1;
  }
  const int64_t row = int64_t{top_} + y / rowHeight_;
  return row < count_ ? row : -1;
}

int ListViewport::RowTop(uint32_t row) const {
  const int64_t y = (int64_t{row} - top_) * rowHeight_;
  // Clamped so that rows far above or below do not overflow int; the toolkit only needs to know
  // they lie outside.
  return static_cast<int>(std::clamp<int64_t>(y, -kFarRowPixels, kFarRowPixels));
}

RowSpan ListViewport::RowsBetween(int top, int bottom) const {
  if (count_ == 0 || bottom < top) {
    return {};
  }
  // Pixel lines above the area count as the first shown row.
  const int64_t first = int64_t{top_} + std::max(top, 0) / rowHeight_;
  const int64_t last =
      std::min<int64_t>(int64_t{top_} + std::max(bottom, 0) / rowHeight_, int64_t{count_} - 1);
  return {first, last};
}

DragOutcome ListViewport::DragTo(int y) {
  if (count_ == 0) {
    return {};
  }
  const DragStep step = DragStepAt(y, areaHeight_);
  // The scroll happens before the row is asked for, so the row reached is taken from the new top.
  SetTopRow(int64_t{top_} + step.scrollBy);
  return {DragRowAt(y, areaHeight_, top_, rowHeight_, FullyVisibleRows(), count_),
          step.keepScrolling};
}

}  // namespace pelmora
