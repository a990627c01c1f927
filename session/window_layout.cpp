/*
 * Computes a start rectangle, clipped to a work area and centred in it, and the record list's
 * rectangle stretched to a resized client area.
 */
#include "session/window_layout.h"

#include <algorithm>

namespace pelmora {

WindowRect CentredIn(const WindowRect& workArea, int32_t width, int32_t height) {
  width = std::min(width, workArea.right - workArea.left);
  height = std::min(height, workArea.bottom - workArea.top);
  const int32_t left =
      std::max(workArea.left, workArea.left + (workArea.right - workArea.left - width) / 2);
  const int32_t top =
      std::max(workArea.top, workArea.top + (workArea.bottom - workArea.top - height) / 2);
  return {left, top, left + width, top + height};
}

WindowRect StretchedList(const WindowRect& list, int32_t clientWidth, int32_t clientHeight,
                         int32_t statusHeight) {
  // The left gap is the margin: a list at (8, 40) in an 800 by 600 client area with a status bar
  // 20 high ends at (792, 572); the max keeps the right and bottom from passing the left and top.
  const int32_t margin = list.left;
  return {list.left, list.top, std::max(clientWidth - margin, list.left),
          std::max(clientHeight - statusHeight - margin, list.top)};
}

}  // namespace pelmora
