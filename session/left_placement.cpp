/*
 * Turns the window's normal frames and maximise events into what to store, and hands out a pending
 * maximise exactly once.
 */
#include "session/left_placement.h"

#include <vector>

namespace pelmora {

bool LeftPlacement::TakeMaximise() {
  const bool maximise = maximiseWhenFramed_;
  // Cleared, so a later frame event does not maximise the window again.
  maximiseWhenFramed_ = false;
  return maximise;
}

void LeftPlacement::Maximised(bool storeWaiting) {
  if (storeWaiting) {
    normalUnstored_ = true;
  }
}

LeftPlacement::ToStore LeftPlacement::Store(WindowShow shown, const WindowRect& frame,
                                            ScreenAreas screens) {
  ToStore store;
  // Closed before it could be maximised again, it was still left maximised.
  store.show = maximiseWhenFramed_ ? WindowShow::kMaximised : shown;
  if (store.show == WindowShow::kNormal) {
    store.normal = frame;
  } else if (normalUnstored_) {
    store.normal =
        normalFrames_.BehindMaximised(std::vector<WindowRect>(screens.begin(), screens.end()));
  }
  // Whatever is returned, a normal frame left unstored by a maximise has now been dealt with, so
  // later stores behind the maximised window return nothing.
  normalUnstored_ = false;
  return store;
}

}  // namespace pelmora
