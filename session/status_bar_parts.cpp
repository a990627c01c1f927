/*
 * Lays the status bar out from its right end inward: the counts part sits against the grip, the
 * focus part before it, and the result part takes what remains.
 */
#include "session/status_bar_parts.h"

#include <algorithm>

namespace pelmora {

namespace {

int PartWidth(int textWidth) {
  return textWidth > 0 ? textWidth + kStatusPartPadding : 0;
}

}  // namespace

std::array<int, 3> StatusPartEdges(int barWidth, int gripWidth, int focusTextWidth,
                                   int countsTextWidth) {
  const int end = std::max(barWidth - gripWidth, 0);
  const int counts = PartWidth(countsTextWidth);
  const int focus = PartWidth(focusTextWidth);
  // Example: bar 500, grip 20, focus text 84, counts text 100 gives end 480, widths 100 and 116,
  // so edges {264, 364, -1}; each edge is clamped at 0 on a bar too narrow.
  return {std::max(end - counts - focus, 0), std::max(end - counts, 0), -1};
}

}  // namespace pelmora
