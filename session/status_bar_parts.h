#pragma once

#include <array>

namespace pelmora {

// Room around a status bar part's text: its border and the gap to the next part, in pixels.
inline constexpr int kStatusPartPadding = 16;

// Where the three parts of the status bar end (the result, the focused record, the counts), in
// pixels from the bar's left edge, for a bar `barWidth` wide whose size grip takes `gripWidth` at
// its right end. The focus and counts parts are as wide as their texts (`focusTextWidth`,
// `countsTextWidth`; 0 for none, which takes no room) and the result takes what is left: on a
// narrow bar it gives way first, then the focused record. The last part runs to the bar's end
// (-1).
std::array<int, 3> StatusPartEdges(int barWidth, int gripWidth, int focusTextWidth,
                                   int countsTextWidth);

}  // namespace pelmora
