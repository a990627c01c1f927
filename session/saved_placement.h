#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "session/placement_on_screens.h"
#include "settings/window_placement.h"

namespace pelmora {

// A drag moves the window many times a second and each store is a few milliseconds of writing:
// the placement is stored once the window has been still this long (and always when it closes).
inline constexpr std::chrono::milliseconds kPlacementSettleDelay{250};

// How the main window comes back at start: its normal outer rectangle (nothing: the first-start
// place and size)
// and whether it is maximised over it; the window manager's margins when they were last seen.
struct StartPlacement {
  std::optional<WindowRect> frame;
  WindowShow show = WindowShow::kNormal;
  std::optional<FrameMargins> margins;
};

// The stored placement moved onto the current screens (see FrameOnScreens), with the stored state.
StartPlacement PlacementForStart(ScreenAreas screens);

enum class PlacementSaved { kStored, kNotAllowed, kShowOnly };

// Stores how the window is left. `normalFrame` is its outer rectangle when shown normally; it is
// stored when it lies inside one of `screens` (kStored), otherwise the stored one stays
// (kNotAllowed). A maximised window passes the rectangle behind it when the platform tells it
// (Win32 does), or nothing (kShowOnly): then the last normal rectangle stored stays behind it.
// `margins`, when the front end has seen them, are kept for the next start.
PlacementSaved SaveWindowState(WindowShow show, const std::optional<WindowRect>& normalFrame,
                               ScreenAreas screens,
                               const std::optional<FrameMargins>& margins = std::nullopt);

// A window's outer rectangle from its position and outer size.
WindowRect FrameRect(int32_t left, int32_t top, int32_t width, int32_t height);

// The same rules for a front end that knows only the primary screen's full-screen size (areas at
// 0,0) and stores rectangles only: the maximised state is left as it is stored.
struct ScreenArea {
  int32_t width = 0;
  int32_t height = 0;
};
std::optional<WindowRect> PlacementToRestore(ScreenArea screen);
PlacementSaved SavePlacement(const WindowRect& frame, ScreenArea screen);

}  // namespace pelmora
