#include "session/timeline_paint.h"

#include <algorithm>

namespace pelmora {

namespace {

void Add(std::vector<StripRect>& paint, PixelRect place, StripRole role) {
  if (!place.Empty()) {
    paint.push_back({place, role});
  }
}

void AddFrame(std::vector<StripRect>& paint, PixelRect place, StripRole role) {
  Add(paint, {place.left, place.top, place.width, 1}, role);
  Add(paint, {place.left, place.Bottom() - 1, place.width, 1}, role);
  Add(paint, {place.left, place.top, 1, place.height}, role);
  Add(paint, {place.Right() - 1, place.top, 1, place.height}, role);
}

// A span of the strip's pixels as a rectangle of its full height, a pixel wide at least.
PixelRect Across(std::pair<int, int> span, int height) {
  return {span.first, 0, std::max(span.second - span.first, 1), height};
}

}  // namespace

std::vector<StripRect> StripPaint(const std::vector<TimelineBar>& bars, int width, int height,
                                  std::optional<std::pair<int, int>> rowsInView,
                                  std::optional<std::pair<int, int>> dragged) {
  std::vector<StripRect> paint;
  const PixelRect strip{0, 0, width, height};
  Add(paint, strip, StripRole::kBackground);
  if (rowsInView) {
    Add(paint, Across(*rowsInView, height), StripRole::kRowsInView);
  }
  // Behind the bars, so that the counts stay readable while a span is chosen.
  if (dragged) {
    Add(paint, Across(*dragged, height), StripRole::kDragged);
  }
  for (const TimelineBar& bar : bars) {
    const int drawn = bar.width > 2 ? bar.width - 1 : bar.width;
    Add(paint, {bar.left, height - bar.height, drawn, bar.height}, StripRole::kBar);
    const int flagged = std::min(bar.flaggedHeight, bar.height);
    Add(paint, {bar.left, height - flagged, drawn, flagged}, StripRole::kFlagged);
  }
  if (rowsInView) {
    AddFrame(paint, Across(*rowsInView, height), StripRole::kRowsInViewEdge);
  }
  AddFrame(paint, strip, StripRole::kStripEdge);
  return paint;
}

Rgb StripColour(StripRole role, const StripPalette& palette) {
  switch (role) {
    case StripRole::kBackground:
      return palette.base;
    case StripRole::kRowsInView:
      return Blend(palette.base, palette.highlight, 15);
    case StripRole::kDragged:
      return Blend(palette.base, palette.highlight, 40);
    case StripRole::kBar:
      return palette.bar;
    case StripRole::kFlagged: {
      // A shade darker than the rows' tint: a bar is thin and must stand out from the grey.
      const Rgb tint = FlagTint(palette.base, palette.highlight);
      return {static_cast<uint8_t>(tint.red * 3 / 4), static_cast<uint8_t>(tint.green * 3 / 4),
              static_cast<uint8_t>(tint.blue * 3 / 4)};
    }
    case StripRole::kRowsInViewEdge:
      return palette.highlight;
    case StripRole::kStripEdge:
      return palette.edge;
  }
  return palette.base;
}

}  // namespace pelmora
