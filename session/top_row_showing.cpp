/*
 * Picks the top row that shows a given row with the least scrolling.
 */
#include "session/top_row_showing.h"

#include <algorithm>

namespace pelmora {

uint32_t TopRowShowing(uint32_t row, uint32_t top, uint32_t page) {
  page = std::max(page, 1u);
  if (row < top) {
    return row;
  }
  // Widened so that top + page cannot wrap.
  if (uint64_t{row} >= uint64_t{top} + page) {
    return row - page + 1;
  }
  return top;
}

}  // namespace pelmora
