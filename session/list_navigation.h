#pragma once

#include <cstdint>
#include <optional>

#include "session/list_key.h"

namespace pelmora {

// Where a navigation key moves the focus of a list of `count` rows (count > 0), as desktop
// lists do it: arrows by one row, Home and End to the ends, Page Down first to the bottom of the
// page and then a page further, Page Up likewise upwards. `focus` is -1 when no row has the
// focus; `top` is the first row shown and `page` the rows that fit the view (at least 1).
// Nothing for any other key.
std::optional<uint32_t> NavigationTarget(ListKey key, int64_t focus, uint32_t top, uint32_t page,
                                         uint32_t count);

}  // namespace pelmora
