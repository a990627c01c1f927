#pragma once

#include <optional>

#include "session/normal_frame_memory.h"
#include "session/placement_on_screens.h"
#include "settings/window_placement.h"

namespace pelmora {

// How the window is left, for a toolkit that sees its frame only while it is normal and learns of
// a maximise after the fact (X11): what to store when the window comes to rest or closes.
class LeftPlacement {
 public:
  // The stored state was maximised: the window is maximised once it has been framed normally,
  // and until then counts as maximised.
  void MaximiseWhenFramed(bool maximise) { maximiseWhenFramed_ = maximise; }
  // True once when the window is to be maximised now that it is framed.
  [[nodiscard]] bool TakeMaximise();

  // A frame the window has while normal (moved or resized).
  void NormalFrame(const WindowRect& frame) { normalFrames_.Remember(frame); }
  // The window was maximised; `storeWaiting` tells that a store of its last normal frame was
  // still waiting for the window to come to rest.
  void Maximised(bool storeWaiting);

  struct ToStore {
    WindowShow show = WindowShow::kNormal;
    // The normal frame to store: the window's own when normal; behind a maximised window only
    // the one it came from when that was never stored, else nothing (the stored one stays).
    std::optional<WindowRect> normal;
  };
  // What to store now that the window is shown as `shown` with `frame`.
  ToStore Store(WindowShow shown, const WindowRect& frame, ScreenAreas screens);

 private:
  NormalFrameMemory normalFrames_;
  bool maximiseWhenFramed_ = false;
  // Maximised before its last normal frame was stored (a move, then maximised at once).
  bool normalUnstored_ = false;
};

}  // namespace pelmora
