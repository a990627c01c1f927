#include "session/saved_placement.h"

namespace pelmora {

std::optional<WindowRect> PlacementToRestore(ScreenArea screen) {
  const std::optional<WindowRect> stored = ReadStoredPlacement();
  if (!stored || !PlacementAllowed(*stored, screen.width, screen.height)) {
    return std::nullopt;
  }
  return stored;
}

WindowRect FrameRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return WindowRect{left, top, left + width, top + height};
}

PlacementSaved SavePlacement(const WindowRect& frame, ScreenArea screen) {
  if (!PlacementAllowed(frame, screen.width, screen.height)) {
    return PlacementSaved::kNotAllowed;
  }
  StorePlacement(frame);
  return PlacementSaved::kStored;
}

}  // namespace pelmora
