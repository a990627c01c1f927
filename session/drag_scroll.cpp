/*
 * Works out, for a drag that selects rows, whether the list scrolls and which row the selection
 * reaches.
 */
#include "session/drag_scroll.h"

#include <algorithm>

namespace pelmora {

DragStep DragStepAt(int y, int areaHeight) {
  if (y < 0) {
    return {-1, true};
  }
  if (y >= areaHeight) {
    return {+1, true};
  }
  return {};
}

uint32_t DragRowAt(int y, int areaHeight, uint32_t topRow, int rowHeight, uint32_t fullyVisibleRows,
                   uint32_t count) {
  const int64_t last = int64_t{count} - 1;
  // Below the area the selection stops at the last fully shown row: topRow 100 with 20 rows fully
  // shown gives 119, held to count - 1.
  if (y >= areaHeight) {
    const int64_t shown = std::max<int64_t>(fullyVisibleRows, 1);
    return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{topRow} + shown - 1, 0, last));
  }
  // Above the area y becomes 0, giving topRow; a row height of at least 1 keeps the division
  // defined.
  const int clampedY = std::clamp(y, 0, std::max(areaHeight - 1, 0));
  const int64_t row = int64_t{topRow} + clampedY / std::max(rowHeight, 1);
  return static_cast<uint32_t>(std::clamp<int64_t>(row, 0, last));
}

}  // namespace pelmora
