#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "session/flag_marks.h"

namespace pelmora::win {

// The flag marks on a window's own vertical scroll bar: where in its track flagged records lie,
// so that the user sees at a glance where the flags of a long log are. The runs come from a
// source (the session's FlagMarkRuns) and are kept until the track's height or the flags change.
class ScrollBarMarks {
 public:
  using Source = std::function<std::vector<MarkRun>(int trackPixels)>;

  void SetSource(Source source);
  // The flags or the row count changed: the runs are asked for again on the next draw.
  void Invalidate() { cachedFor_.reset(); }

  // Draws the marks over the scroll bar of `window` as it is painted now; the scroll bar paints
  // over them whenever it draws itself, so call this after every change of its position.
  void Draw(HWND window);

  // The runs for the track of `window` as it is now (nothing without a visible scroll bar).
  const std::vector<MarkRun>& Runs(HWND window);

 private:
  // The track between the arrow buttons, in the window's own coordinates (its frame's top left
  // corner at 0, 0), or nothing when the bar is not shown.
  static std::optional<RECT> Track(HWND window);

  Source source_;
  std::vector<MarkRun> runs_;
  std::optional<int> cachedFor_;  // the track height the runs were made for
};

}  // namespace pelmora::win
