#pragma once

#include <vector>

#include "session/flag_marks.h"

namespace pelmora {

class LogSession;

// The marks the list's scroll bar shows for the session's flags on a track of `trackPixels` pixel
// rows: none in the flagged-only view, which shows nothing but flags (marks would fill the whole
// track).
std::vector<MarkRun> ShownFlagMarks(const LogSession& session, int trackPixels);

// Where a mark is painted, relative to the track's top-left corner.
struct MarkStripe {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The marks as a narrow stripe in the middle of a track `trackWidth` by `trackHeight` pixels, so
// the thumb stays visible on both sides of it even where flags lie close together; a lone pixel
// row is hard to see, so every mark is at least two pixels high (within the track).
std::vector<MarkStripe> MarkStripes(const std::vector<MarkRun>& runs, int trackWidth,
                                    int trackHeight);

}  // namespace pelmora
