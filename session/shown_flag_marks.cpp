#include "session/shown_flag_marks.h"

#include "session/log_session.h"

namespace pelmora {

std::vector<MarkRun> ShownFlagMarks(const LogSession& session, int trackPixels) {
  if (session.Mode() == RowMode::kFlaggedOnly) {
    return {};
  }
  return FlagMarkRuns(session.Flags(), session.RowCount(), trackPixels);
}

}  // namespace pelmora
