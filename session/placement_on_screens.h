#pragma once

#include <optional>
#include <span>

#include "settings/window_placement.h"

namespace pelmora {

// The areas windows may cover on each screen (screen minus panels and task bars), the primary
// screen first. Right and bottom are exclusive, as for a window's rectangle.
using ScreenAreas = std::span<const WindowRect>;

// A window's outer rectangle is kept only while it lies wholly inside one screen's area, touching
// none of its edges: a maximised or snapped window, or one reaching past a screen, is no normal
// placement to come back to.
bool FrameInsideArea(const WindowRect& frame, const WindowRect& area);
bool FrameInsideAnyScreen(const WindowRect& frame, ScreenAreas screens);

// Where a stored outer rectangle goes now that the screens may have changed: unchanged when it lies
// inside a screen; otherwise moved, with its size, just inside the screen it overlaps most (or the
// nearest one, the primary one on a tie). Nothing when it is larger than that screen's area or
// there is no screen: then the window opens at its first-start place and size.
std::optional<WindowRect> FrameOnScreens(const WindowRect& frame, ScreenAreas screens);

}  // namespace pelmora
