#pragma once

#include "settings/window_placement.h"

namespace pelmora {

// The stored placement is the outer rectangle; toolkits on X11 size the inside and learn the
// margins (FrameMargins) only once the window manager has framed the window.

// The margins between a window's outer rectangle and its inside, both in screen pixels.
FrameMargins MarginsBetween(const WindowRect& frame, const WindowRect& client);

WindowRect ClientForFrame(const WindowRect& frame, const FrameMargins& margins);
WindowRect FrameForClient(const WindowRect& client, const FrameMargins& margins);

}  // namespace pelmora
