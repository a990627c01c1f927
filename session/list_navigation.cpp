/*
 * Works in 64 bits, so that focus - 1 from -1 or focus + step near the largest row cannot wrap.
 * The result is then clamped into 0..count-1.
 */
#include "session/list_navigation.h"

#include <algorithm>

namespace pelmora {

std::optional<uint32_t> NavigationTarget(ListKey key, int64_t focus, uint32_t top, uint32_t page,
                                         uint32_t count) {
  if (count == 0) {
    return std::nullopt;
  }
  const int64_t last = int64_t{count} - 1;
  const int64_t pageRows = std::max<int64_t>(page, 1);
  // A page move goes one row less than the page, so one row overlaps; a one-row page still moves
  // by one.
  const int64_t step = std::max<int64_t>(pageRows - 1, 1);
  const int64_t bottom = std::min(int64_t{top} + pageRows - 1, last);
  int64_t target = 0;
  switch (key) {
    case ListKey::kUp:
      target = focus < 0 ? 0 : focus - 1;
      break;
    case ListKey::kDown:
      target = focus < 0 ? 0 : focus + 1;
      break;
    case ListKey::kHome:
      target = 0;
      break;
    case ListKey::kEnd:
      target = last;
      break;
    case ListKey::kPageUp:
      // Example with top 20 and page 10: Page Up from 25 goes to 20 and then to 11, and Page Down
      // from 25 goes to 29 and then to 38.
      target = focus > int64_t{top} ? int64_t{top} : focus - step;
      break;
    case ListKey::kPageDown:
      target = focus < bottom ? bottom : focus + step;
      break;
    default:
      return std::nullopt;
  }
  return static_cast<uint32_t>(std::clamp<int64_t>(target, 0, last));
}

}  // namespace pelmora
