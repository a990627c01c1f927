#pragma once

#include <cstdint>

#include "settings/window_placement.h"

namespace pelmora {

// Where the main window goes on its first start: centred in `workArea` (the work area of its
// display) at its `width` and `height`, made no larger than the area (the design's size in a
// large font or at a high DPI may exceed a small screen); the window's own least size may still
// hold it larger, and then its top-left corner stays inside, so that its title bar is in reach.
WindowRect CentredIn(const WindowRect& workArea, int32_t width, int32_t height);

// The record list's place after the client area became `clientWidth` by `clientHeight` pixels
// with a status bar `statusHeight` high along its bottom: `list` (its place before, in client
// pixels) keeps its top-left corner and stretches until its gap to the right edge and to the
// status bar equals its gap to the left edge. It never turns inside out on a tiny window.
WindowRect StretchedList(const WindowRect& list, int32_t clientWidth, int32_t clientHeight,
                         int32_t statusHeight);

}  // namespace pelmora
