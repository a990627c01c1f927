/*
 * Decides which window rectangle is stored when the window is left and which one comes back at
 * start. A frame lying on none of the given screens is not stored, and a stored one is moved onto
 * the screens present now. SaveWindowState and PlacementForStart also carry the show state and
 * margins; SavePlacement and PlacementToRestore handle a rectangle and one full-screen area only.
 */
#include "session/saved_placement.h"

#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

WindowRect AreaOf(ScreenArea screen) {
  // The area as a rectangle at the origin, with the screen's size as its far corner.
  return WindowRect{0, 0, screen.width, screen.height};
}

}  // namespace

StartPlacement PlacementForStart(ScreenAreas screens) {
  // One consistent reading, and one opening of the store rather than three.
  const SettingsTransaction snapshot(SettingsTransaction::Kind::kRead);
  StartPlacement start;
  start.show = ReadStoredShow();
  start.margins = ReadStoredMargins();
  if (const std::optional<WindowRect> stored = ReadStoredPlacement()) {
    // With nothing stored, frame stays empty and the first-start place applies.
    start.frame = FrameOnScreens(*stored, screens);
  }
  return start;
}

PlacementSaved SaveWindowState(WindowShow show, const std::optional<WindowRect>& normalFrame,
                               ScreenAreas screens, const std::optional<FrameMargins>& margins) {
  if (!normalFrame) {
    StoreWindowState(show, std::nullopt, margins);
    return PlacementSaved::kShowOnly;
  }
  const bool allowed = FrameInsideAnyScreen(*normalFrame, screens);
  // A frame outside every screen is passed as nothing, so only the show state and margins change.
  StoreWindowState(show, allowed ? normalFrame : std::nullopt, margins);
  return allowed ? PlacementSaved::kStored : PlacementSaved::kNotAllowed;
}

WindowRect FrameRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The last two values are edges, not sizes: 100, 50, 800, 600 gives {100, 50, 900, 650}.
  return WindowRect{left, top, left + width, top + height};
}

std::optional<WindowRect> PlacementToRestore(ScreenArea screen) {
  const std::optional<WindowRect> stored = ReadStoredPlacement();
  if (!stored) {
    return std::nullopt;
  }
  const WindowRect area = AreaOf(screen);
  return FrameOnScreens(*stored, ScreenAreas(&area, 1));
}

PlacementSaved SavePlacement(const WindowRect& frame, ScreenArea screen) {
  const WindowRect area = AreaOf(screen);
  // The frame is checked against the single area only, and nothing is written when it falls
  // outside.
  if (!FrameInsideArea(frame, area)) {
    return PlacementSaved::kNotAllowed;
  }
  StorePlacement(frame);
  return PlacementSaved::kStored;
}

}  // namespace pelmora
