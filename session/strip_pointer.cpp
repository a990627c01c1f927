/*
 * Follows one press of the strip's button: Press records where it began, Move tracks the pointer,
 * Release or Cancel ends it, and DraggedSpan reports a span only once the pointer is
 * kDragThreshold pixels from the press.
 */
#include "session/strip_pointer.h"

#include <algorithm>
#include <cstdlib>

namespace pelmora {

bool StripPointer::FarEnough(int from, int to) {
  return std::abs(to - from) >= kDragThreshold;
}

void StripPointer::Press(int x) {
  pressX_ = x;
  dragX_ = x;
}

bool StripPointer::Move(int x) {
  if (!pressX_) {
    return false;
  }
  const std::optional<std::pair<int, int>> before = DraggedSpan();
  dragX_ = x;
  // Comparing spans rather than positions means moves that stay within the threshold report no
  // change.
  return DraggedSpan() != before;
}

std::optional<StripGesture> StripPointer::Release(int x) {
  if (!pressX_) {
    return std::nullopt;
  }
  const int from = *pressX_;
  pressX_.reset();
  return StripGesture{FarEnough(from, x), from, x};
}

bool StripPointer::Cancel() {
  const bool shown = DraggedSpan().has_value();
  pressX_.reset();
  return shown;
}

std::optional<std::pair<int, int>> StripPointer::DraggedSpan() const {
  if (!pressX_ || !FarEnough(*pressX_, dragX_)) {
    return std::nullopt;
  }
  return std::make_pair(std::min(*pressX_, dragX_), std::max(*pressX_, dragX_));
}

}  // namespace pelmora
