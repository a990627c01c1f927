/*
 * Converts between a window's outer and inner rectangles by subtracting or adding the four
 * margins, so ClientForFrame and FrameForClient undo each other for the same margins.
 */
#include "session/frame_margins.h"

namespace pelmora {

FrameMargins MarginsBetween(const WindowRect& frame, const WindowRect& client) {
  // Each margin is how far that edge lies inward: frame {0,0,100,100} with client {1,24,99,99}
  // gives {1,24,1,1}.
  return FrameMargins{client.left - frame.left, client.top - frame.top, frame.right - client.right,
                      frame.bottom - client.bottom};
}

WindowRect ClientForFrame(const WindowRect& frame, const FrameMargins& margins) {
  return WindowRect{frame.left + margins.left, frame.top + margins.top, frame.right - margins.right,
                    frame.bottom - margins.bottom};
}

WindowRect FrameForClient(const WindowRect& client, const FrameMargins& margins) {
  return WindowRect{client.left - margins.left, client.top - margins.top,
                    client.right + margins.right, client.bottom + margins.bottom};
}

}  // namespace pelmora
