#pragma once

#include <cstdint>

namespace pelmora {

// The first row a list shows once `row` is brought into a view of `page` fully visible rows (at
// least 1) that starts at row `top`, scrolling as little as possible: `top` itself when the row is
// shown already, the row itself when it lies above the view, and the top that puts it on the last
// fully visible line when it lies below.
uint32_t TopRowShowing(uint32_t row, uint32_t top, uint32_t page);

}  // namespace pelmora
