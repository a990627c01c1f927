/*
 * Maps a navigation key to the row that should take the focus, given the focused row, the top row,
 * the rows per page and the row count.
 */
#include "viewer/list_navigation.h"

#include <Qt>
#include <algorithm>

std::optional<uint32_t> NavigationTarget(int key, int64_t focus, uint32_t top, uint32_t page,
                                         uint32_t count) {
  if (count == 0) {
    return std::nullopt;
  }
  const int64_t last = int64_t{count} - 1;
  const int64_t pageRows = std::max<int64_t>(page, 1);
  const int64_t step = std::max<int64_t>(pageRows - 1, 1);
  const int64_t bottom = std::min(int64_t{top} + pageRows - 1, last);
  int64_t target = 0;
  switch (key) {
    case Qt::Key_Up:
      // A negative focus means none, and Up or Down then starts at row 0.
      target = focus < 0 ? 0 : focus - 1;
      break;
    case Qt::Key_Down:
      target = focus < 0 ? 0 : focus + 1;
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = last;
      break;
    case Qt::Key_PageUp:
      // Above the top row, PageUp stops at the top first; from the top it moves a page less one
      // row: top 100, page 20, focus 100 gives step 19 and row 81.
      target = focus > int64_t{top} ? int64_t{top} : focus - step;
      break;
    case Qt::Key_PageDown:
      target = focus < bottom ? bottom : focus + step;
      break;
    default:
      return std::nullopt;
  }
  return static_cast<uint32_t>(std::clamp<int64_t>(target, 0, last));
}
