#pragma once

#include <cstdint>

namespace pelmora {

// A drag that selects rows. While the pointer is above or below the rows' area the list scrolls
// one row, and again at every tick of a timer for as long as the pointer stays out there; the
// selection reaches the row under the pointer, or the row at the edge it left by.
struct DragStep {
  int scrollBy = 0;            // -1, 0 or +1 rows, applied before the row is worked out
  bool keepScrolling = false;  // the pointer is outside the area: run the timer
};

// `y` is the pointer's height from the top of the rows' area, `areaHeight` that area's height.
DragStep DragStepAt(int y, int areaHeight);

// The row the selection reaches, with the list at `topRow` (after the step's scroll): the row
// under the pointer, held to the rows that exist (count > 0); past the bottom of the area the
// last row fully shown.
uint32_t DragRowAt(int y, int areaHeight, uint32_t topRow, int rowHeight, uint32_t fullyVisibleRows,
                   uint32_t count);

}  // namespace pelmora
