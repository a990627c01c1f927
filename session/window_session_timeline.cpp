// The timeline strip above the list: its bars follow the log and the flags, a click goes to a
// bar's first record and a drag selects the records of the bars it crossed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

#include "session/flag_rank.h"
#include "session/log_set_instants.h"
#include "session/long_command_scope.h"
#include "session/number_text.h"
#include "session/unflagged_rows.h"
#include "session/window_session.h"
#include "settings/view_options.h"

namespace pelmora {
namespace {

// The first row at or after `record` in the rows shown now (the row count when there is none).
uint32_t RowAtOrAfter(const LogSession& session, uint32_t record) {
  switch (session.Mode()) {
    case RowMode::kFlaggedOnly:
      return FirstFlaggedAtOrAfter(session.Flags(), record);
    case RowMode::kUnflaggedOnly:
      return UnflaggedRowAtOrAfter(session.Flags(), record);
    case RowMode::kAllRecords:
      break;
  }
  return record;
}

}  // namespace

void WindowSession::RebuildTimeline(WindowUpdate& update) {
  timelineBuilt_ = std::chrono::steady_clock::now();
  timelineStale_ = false;
  // The histogram of a log out of time order reads it in full; the strip is drawn without
  // progress, so such a log is counted as it is and never cancelled halfway.
  timeline_.Rebuild(LogSetInstants(session_.Logs()), &session_.Flags(), timelineWidth_,
                    timelineHeight_);
  update.timelineChanged = true;
}

WindowUpdate WindowSession::ResizeTimeline(int width, int height) {
  WindowUpdate update;
  if (width == timelineWidth_ && height == timelineHeight_) {
    return update;
  }
  timelineWidth_ = width < 0 ? 0 : width;
  timelineHeight_ = height < 0 ? 0 : height;
  if (busy_) {
    // The log may be half changed; the bars are laid out again once the command is over.
    timelineStale_ = true;
    return WindowUpdate::Refused();
  }
  RebuildTimeline(update);
  return update;
}

WindowUpdate WindowSession::ShowTimeline(bool on) {
  StoreTimelineShown(on);
  WindowUpdate update;
  update.timelineShown = on;
  return update;
}

bool WindowSession::TimelineShownByChoice() {
  return ReadTimelineShown();
}

WindowUpdate WindowSession::TimelineClicked(int x) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  const std::optional<uint32_t> record = timeline_.RecordAt(x);
  if (!record) {
    return {};
  }
  // As Go to with the bar's first record typed in: the same row, status text and Follow.
  WindowUpdate update = GoTo("#" + std::to_string(*record), {});
  // A bar of the past was chosen: new records must not pull the view away from it.
  if (!update.refused && session_.Follow().On()) {
    session_.Follow().Set(false);
    update.followChecked = false;
  }
  return update;
}

WindowUpdate WindowSession::TimelineDragged(int x1, int x2) {
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  const std::optional<std::pair<uint32_t, uint32_t>> records = timeline_.RecordsBetween(x1, x2);
  if (!records) {
    return update;
  }
  const uint32_t firstRow = RowAtOrAfter(session_, records->first);
  const uint32_t endRow =
      std::min(RowAtOrAfter(session_, records->second + 1), session_.RowCount());
  if (firstRow >= endRow) {
    update.result = session_.Mode() == RowMode::kFlaggedOnly
                        ? "No flagged record in the time dragged across."
                        : "No unflagged record in the time dragged across.";
    return update;
  }
  session_.Selection().Replace({RowRange{firstRow, endRow - 1}}, firstRow, firstRow);
  session_.FollowRowChosenByHand(firstRow);
  update.selectionChanged = true;
  update.statusChanged = true;
  update.rowToShow = firstRow;
  update.showAs = ShowRowAs::kTop;
  update.focus = FocusTarget::kList;
  const uint32_t rows = endRow - firstRow;
  update.result = GroupedNumber(rows) + (rows == 1 ? " row selected" : " rows selected") +
                  " from the timeline.";
  // The rows chosen are the ones the user wants to work on, not the newest.
  if (session_.Follow().On()) {
    session_.Follow().Set(false);
    update.followChecked = false;
  }
  return update;
}

std::optional<std::pair<int, int>> WindowSession::TimelineSpanOfRows(uint32_t firstRow,
                                                                     uint32_t lastRow) const {
  if (!session_.HasLog() || firstRow > lastRow || session_.RowCount() == 0) {
    return std::nullopt;
  }
  const uint32_t last = std::min(lastRow, session_.RowCount() - 1);
  const std::optional<uint32_t> firstRecord = session_.Rows().RecordAt(firstRow);
  const std::optional<uint32_t> lastRecord = session_.Rows().RecordAt(last);
  if (!firstRecord || !lastRecord) {
    return std::nullopt;
  }
  return timeline_.SpanOf(LogSetInstants(session_.Logs()), *firstRecord, *lastRecord);
}

WindowUpdate WindowSession::TimelinePressed(int x) {
  if (busy_) {
    // No span is begun that the long command's answer could not take back.
    return WindowUpdate::Refused();
  }
  timelinePointer_.Press(x);
  return {};
}

WindowUpdate WindowSession::TimelineMoved(int x) {
  WindowUpdate update;
  update.timelineChanged = timelinePointer_.Move(x);
  return update;
}

WindowUpdate WindowSession::TimelineReleased(int x) {
  const bool spanShown = timelinePointer_.DraggedSpan().has_value();
  const std::optional<StripGesture> gesture = timelinePointer_.Release(x);
  if (!gesture) {
    return {};
  }
  WindowUpdate update =
      gesture->drag ? TimelineDragged(gesture->from, gesture->to) : TimelineClicked(gesture->from);
  update.timelineChanged = update.timelineChanged || spanShown;
  return update;
}

WindowUpdate WindowSession::TimelinePressCancelled() {
  WindowUpdate update;
  update.timelineChanged = timelinePointer_.Cancel();
  return update;
}

std::vector<StripRect> WindowSession::TimelinePaint(uint32_t topRow, uint32_t rowsInView) const {
  // A list too low for a whole row still shows where its top row is.
  const uint32_t rows = std::max<uint32_t>(rowsInView, 1);
  const auto lastRow = static_cast<uint32_t>(
      std::min<uint64_t>(uint64_t{topRow} + rows - 1, std::numeric_limits<uint32_t>::max()));
  return StripPaint(timeline_.Bars(), timelineWidth_, timelineHeight_,
                    TimelineSpanOfRows(topRow, lastRow), timelinePointer_.DraggedSpan());
}

}  // namespace pelmora
