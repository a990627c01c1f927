#include "session/placement_on_screens.h"

#include <algorithm>
#include <cstdint>

namespace pelmora {
namespace {

int64_t Width(const WindowRect& rect) {
  return int64_t{rect.right} - rect.left;
}
int64_t Height(const WindowRect& rect) {
  return int64_t{rect.bottom} - rect.top;
}

int64_t OverlapArea(const WindowRect& a, const WindowRect& b) {
  const int64_t width = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
  const int64_t height = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The gap between two rectangles, squared (0 when they touch or overlap); unsigned, as edges read
// from damaged settings may lie near the ends of the 32-bit range.
uint64_t GapSquared(const WindowRect& a, const WindowRect& b) {
  const auto dx = static_cast<uint64_t>(
      std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right}));
  const auto dy = static_cast<uint64_t>(
      std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom}));
  return dx * dx + dy * dy;
}

const WindowRect& ScreenFor(const WindowRect& frame, ScreenAreas screens) {
  const WindowRect* best = &screens.front();
  int64_t bestOverlap = OverlapArea(frame, *best);
  uint64_t bestGap = GapSquared(frame, *best);
  for (const WindowRect& screen : screens.subspan(1)) {
    const int64_t overlap = OverlapArea(frame, screen);
    const uint64_t gap = GapSquared(frame, screen);
    // Strictly better only, so the primary screen wins a tie.
    if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
      best = &screen;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return *best;
}

// The coordinate nearest `edge` that keeps a span of `size` strictly inside [low, high).
int64_t ClampInside(int64_t edge, int64_t size, int64_t low, int64_t high) {
  return std::clamp(edge, low + 1, high - 1 - size);
}

}  // namespace

bool FrameInsideArea(const WindowRect& frame, const WindowRect& area) {
  return frame.top > area.top && frame.bottom < area.bottom && frame.left > area.left &&
         frame.right < area.right;
}

bool FrameInsideAnyScreen(const WindowRect& frame, ScreenAreas screens) {
  return std::any_of(screens.begin(), screens.end(),
                     [&frame](const WindowRect& area) { return FrameInsideArea(frame, area); });
}

std::optional<WindowRect> FrameOnScreens(const WindowRect& frame, ScreenAreas screens) {
  if (screens.empty() || Width(frame) <= 0 || Height(frame) <= 0) {
    return std::nullopt;
  }
  if (FrameInsideAnyScreen(frame, screens)) {
    return frame;
  }
  const WindowRect& area = ScreenFor(frame, screens);
  const int64_t width = Width(frame);
  const int64_t height = Height(frame);
  // Inside without touching an edge: one pixel free on each side.
  if (width > Width(area) - 2 || height > Height(area) - 2) {
    return std::nullopt;
  }
  const int64_t left = ClampInside(frame.left, width, area.left, area.right);
  const int64_t top = ClampInside(frame.top, height, area.top, area.bottom);
  return WindowRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                    static_cast<int32_t>(left + width), static_cast<int32_t>(top + height)};
}

}  // namespace pelmora
