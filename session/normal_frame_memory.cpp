/*
 * Keeps the last two distinct normal frames. BehindMaximised returns the older one when the newer
 * is at least as wide and tall as some screen area; otherwise it returns the newer.
 */
#include "session/normal_frame_memory.h"

#include <algorithm>

namespace pelmora {

void NormalFrameMemory::Remember(const WindowRect& frame) {
  if (newer_ != frame) {
    older_ = newer_;
    newer_ = frame;
  }
}

std::optional<WindowRect> NormalFrameMemory::BehindMaximised(
    const std::vector<WindowRect>& screens) const {
  const auto fills = [this](const WindowRect& area) {
    return newer_->right - newer_->left >= area.right - area.left &&
           newer_->bottom - newer_->top >= area.bottom - area.top;
  };
  return newer_ && std::any_of(screens.begin(), screens.end(), fills) ? older_ : newer_;
}

}  // namespace pelmora
