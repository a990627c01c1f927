#pragma once

#include <cstdint>
#include <optional>

#include "settings/window_placement.h"

namespace pelmora {

// The size of the area a window may be placed in: the primary display's full-screen area.
struct ScreenArea {
  int32_t width = 0;
  int32_t height = 0;
};

// The stored outer rectangle to apply at start, or nothing when none is stored or it fails the
// placement test for `screen` (then the window opens centred on its display).
std::optional<WindowRect> PlacementToRestore(ScreenArea screen);

// A window's outer rectangle from its position and outer size.
WindowRect FrameRect(int32_t left, int32_t top, int32_t width, int32_t height);

enum class PlacementSaved { kStored, kNotAllowed };

// Stores the window's outer rectangle when it passes the placement test for `screen`; a
// rectangle that fails it leaves the stored one as it was.
PlacementSaved SavePlacement(const WindowRect& frame, ScreenArea screen);

}  // namespace pelmora
