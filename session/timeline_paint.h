#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "session/flag_tint.h"
#include "session/pixel_rect.h"
#include "session/timeline_strip.h"

namespace pelmora {

// What a rectangle of the timeline strip stands for; its colour follows from it (StripColour).
enum class StripRole {
  kBackground,
  kRowsInView,      // the time of the rows the list shows, behind the bars
  kDragged,         // the span a drag is choosing, behind the bars
  kBar,             // a bucket's records
  kFlagged,         // the flagged ones among them, from the bar's foot
  kRowsInViewEdge,  // the frame of the rows in view, over the bars
  kStripEdge,       // the strip's own frame
};

struct StripRect {
  PixelRect place;
  StripRole role = StripRole::kBackground;
};

// The few colours of the toolkit's palette the strip is drawn in.
struct StripPalette {
  Rgb base;       // the list's background
  Rgb highlight;  // the selection's colour
  Rgb bar;        // a light shadow
  Rgb edge;       // a frame's shadow
};

// The strip as rectangles to fill in order, later ones over earlier ones, for a strip `width` by
// `height` pixels: `rowsInView` and `dragged` are spans [left, right) of its pixels, if any.
// A bar wider than 2 pixels leaves a pixel of gap on its right, so that neighbours read as bars
// and not as an area.
std::vector<StripRect> StripPaint(const std::vector<TimelineBar>& bars, int width, int height,
                                  std::optional<std::pair<int, int>> rowsInView,
                                  std::optional<std::pair<int, int>> dragged);

Rgb StripColour(StripRole role, const StripPalette& palette);

}  // namespace pelmora
