#pragma once

#include <optional>
#include <utility>

namespace pelmora {

// What a press and release of the button on the timeline strip came to.
struct StripGesture {
  bool drag = false;  // false: a click at `from`
  int from = 0;
  int to = 0;
};

// The left button on the timeline strip from press to release: a hand never holds still, so a
// press and release a little apart is still a click; farther apart it is a drag, and while it
// lasts the span between the press and the pointer is shown as the one being chosen.
class StripPointer {
 public:
  static constexpr int kDragThreshold = 3;

  void Press(int x);
  // True when the span being chosen changed, and the strip must be drawn again.
  bool Move(int x);
  // The gesture the press and this release make; nothing without a press.
  std::optional<StripGesture> Release(int x);
  // The press is dropped (another window took the mouse); true when a span was being shown.
  bool Cancel();

  // The pixels [left, right) being chosen by a drag under way; nothing before it is one.
  std::optional<std::pair<int, int>> DraggedSpan() const;

 private:
  static bool FarEnough(int from, int to);

  std::optional<int> pressX_;
  int dragX_ = 0;
};

}  // namespace pelmora
