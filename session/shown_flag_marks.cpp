#include "session/shown_flag_marks.h"

#include <algorithm>

#include "session/log_session.h"

namespace pelmora {

std::vector<MarkRun> ShownFlagMarks(const LogSession& session, int trackPixels) {
  // Marks belong to the full list: every row of the flagged view is flagged, none of the
  // unflagged one.
  if (session.Mode() != RowMode::kAllRecords) {
    return {};
  }
  return FlagMarkRuns(session.Flags(), session.RowCount(), trackPixels);
}

std::vector<MarkStripe> MarkStripes(const std::vector<MarkRun>& runs, int trackWidth,
                                    int trackHeight) {
  std::vector<MarkStripe> stripes;
  const int width = std::min(std::max(3, trackWidth / 3), trackWidth);
  const int left = (trackWidth - width) / 2;
  for (const MarkRun& run : runs) {
    const int height = std::min(std::max(2, run.count), trackHeight - run.first);
    if (width > 0 && height > 0 && run.first >= 0) {
      stripes.push_back({left, run.first, width, height});
    }
  }
  return stripes;
}

}  // namespace pelmora
