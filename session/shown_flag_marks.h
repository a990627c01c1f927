#pragma once

#include <vector>

#include "session/flag_marks.h"

namespace pelmora {

class LogSession;

// The marks the list's scroll bar shows for the session's flags on a track of `trackPixels` pixel
// rows: none in the flagged-only view, which shows nothing but flags (marks would fill the whole
// track).
std::vector<MarkRun> ShownFlagMarks(const LogSession& session, int trackPixels);

}  // namespace pelmora
