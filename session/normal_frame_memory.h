#pragma once

#include <optional>
#include <vector>

#include "settings/window_placement.h"

namespace pelmora {

// The frames a window had while normal, for toolkits that know only an inside behind a maximised
// window (X11): when the window is maximised before its newest normal frame was stored, this says
// which rectangle it came from.
class NormalFrameMemory {
 public:
  // A frame the window had while normal; the same frame again changes nothing.
  void Remember(const WindowRect& frame);
  // The window manager may frame the window at its maximised size before it says that it is
  // maximised, so the newest "normal" frame can be the maximised one, filling one of `screens`
  // (their available areas): then the one before it is the rectangle the window came from.
  std::optional<WindowRect> BehindMaximised(const std::vector<WindowRect>& screens) const;

 private:
  std::optional<WindowRect> older_;
  std::optional<WindowRect> newer_;
};

}  // namespace pelmora
