#include "session/window_session.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "logmodel/log_file_shape.h"
#include "session/busy_scope.h"
#include "session/copy_feedback.h"
#include "session/encoding_menu.h"
#include "session/export_start_folder.h"
#include "session/flag_file_text.h"
#include "session/live_status.h"
#include "session/log_set_instants.h"
#include "session/long_command_scope.h"
#include "session/number_text.h"
#include "session/recent_file_entries.h"
#include "session/status_text.h"

namespace pelmora {

void WindowSession::ShowFlagsChanged(WindowUpdate& update) {
  update.marksChanged = true;
  if (topValueRecords_ == TopValueRecords::kFlagged) {
    update.topValuesStale = true;
  }
  timeline_.RecountFlags(LogSetInstants(session_.Logs()), &session_.Flags());
  update.timelineChanged = true;
  update.statusChanged = true;
  if (update.rows == RowsChange::kNone) {
    update.rows = RowsChange::kRepaint;
  }
}

void WindowSession::FollowAfterMove(WindowUpdate& update) {
  const bool wasOn = session_.Follow().On();
  session_.Follow().AfterSelect(session_.Selection().FocusRow(), session_.RowCount());
  if (session_.Follow().On() != wasOn) {
    update.followChecked = session_.Follow().On();
  }
}

WindowUpdate WindowSession::Open(const std::string& path) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  return ShowOpened(session_.Open(path));
}

WindowUpdate WindowSession::OpenLogs(const std::vector<std::string>& paths) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  return ShowOpened(session_.OpenLogs(paths));
}

WindowUpdate WindowSession::OpenRecent(int slot) {
  const RecentEntry entry = RecentEntryOf(RecentFilePath(slot));
  if (entry.several) {
    return OpenLogs(entry.paths);
  }
  return Open(entry.paths.empty() ? std::string() : entry.paths.front());
}

WindowUpdate WindowSession::ShowOpened(const OpenResult& opened) {
  WindowUpdate update;
  if (opened.outcome == OpenOutcome::kBusy) {
    return WindowUpdate::Refused();
  }
  if (opened.outcome == OpenOutcome::kFailed) {
    update.result = OpenFailureText(opened.path, opened.reason);
    update.message = "Cannot open " + opened.path + ":\n" + opened.reason;
    return update;
  }
  // A new log starts at its first record with Follow off, whatever the last one did.
  session_.Follow().Set(false);
  update.rows = RowsChange::kReset;
  update.selectionChanged = true;
  if (session_.RowCount() > 0) {
    update.rowToShow = 0;
    update.showAs = ShowRowAs::kTop;
  }
  // A file that is no log opens all the same, with a word about it.
  update.result =
      JoinedNotices(MayNotBeALogNotice(session_.Log()), KeptFlagsNotice(session_, opened));
  update.statusChanged = true;
  update.marksChanged = true;
  update.title = session_.Title();
  update.recentChanged = true;
  update.watchChanged = true;
  update.flaggedOnlyChecked = false;
  update.unflaggedOnlyChecked = false;
  update.followChecked = false;
  ShowEncoding(update);
  RebuildTimeline(update);
  update.topValuesStale = true;
  return update;
}

void WindowSession::ShowEncoding(WindowUpdate& update) const {
  const std::string& chosen = session_.ChosenEncoding();
  update.encodingChecked = EncodingCommandOf(chosen);
  update.automaticEncodingLabel = chosen.empty() ? AutomaticEncodingLabel(session_.Log().Encoding())
                                                 : std::string(kAutoEncodingLabel);
}

WindowUpdate WindowSession::ChooseEncoding(int commandId) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  const std::optional<std::string> name = EncodingNameOfCommand(commandId);
  WindowUpdate update;
  if (!name) {
    return update;
  }
  if (!session_.HasLog()) {
    update.result = "No log is open: an encoding is chosen for an open log.";
    update.encodingChecked = command::kEncodingAuto;
    return update;
  }
  session_.ChooseEncoding(*name);
  // The same rows and flags, their text read anew; a search from now on reads it so too.
  update.rows = RowsChange::kRepaint;
  update.statusChanged = true;
  ShowEncoding(update);
  return update;
}

WindowUpdate WindowSession::SetFlaggedOnly(bool on) {
  return ShowOnly(RowMode::kFlaggedOnly, on);
}

WindowUpdate WindowSession::SetUnflaggedOnly(bool on) {
  return ShowOnly(RowMode::kUnflaggedOnly, on);
}

WindowUpdate WindowSession::ShowOnly(RowMode filtered, bool on) {
  const auto showChecks = [this](WindowUpdate& update) {
    update.flaggedOnlyChecked = session_.Mode() == RowMode::kFlaggedOnly;
    update.unflaggedOnlyChecked = session_.Mode() == RowMode::kUnflaggedOnly;
  };
  if (busy_) {
    WindowUpdate refused = WindowUpdate::Refused();
    // The box was ticked by the click; it goes back to what the rows show.
    showChecks(refused);
    return refused;
  }
  WindowUpdate update;
  // The two views exclude each other: ticking one leaves the other; unticking a box that is not
  // what the rows show changes nothing.
  const RowMode mode = on ? filtered : RowMode::kAllRecords;
  if (mode == session_.Mode() || (!on && session_.Mode() != filtered)) {
    showChecks(update);
    return update;
  }
  session_.SetRowMode(mode);
  showChecks(update);
  update.rows = RowsChange::kRearranged;
  update.selectionChanged = true;
  update.statusChanged = true;
  update.marksChanged = true;
  if (const int64_t focus = session_.Selection().FocusRow(); focus >= 0) {
    update.rowToShow = static_cast<uint32_t>(focus);
  } else if (const int64_t selected = session_.Selection().Selection().NextAfter(-1);
             selected >= 0) {
    update.rowToShow = static_cast<uint32_t>(selected);
  }
  // The last search's result stays in the bar; an empty view says why it is empty.
  if (on && session_.RowCount() == 0) {
    update.result = filtered == RowMode::kFlaggedOnly ? "No record is flagged: nothing to show."
                                                      : "Every record is flagged: nothing to show.";
  }
  FollowAfterMove(update);
  return update;
}

WindowUpdate WindowSession::Step(NavigationStep step) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  const int64_t cursorBefore = session_.FlagCursor();
  const std::optional<uint32_t> row = session_.Step(step);
  if (row || session_.FlagCursor() != cursorBefore) {
    update.selectionChanged = true;
    update.statusChanged = true;
  }
  if (row) {
    update.rowToShow = row;
    FollowAfterMove(update);
  }
  return update;
}

WindowUpdate WindowSession::StepFromFocus(bool forward) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  const std::optional<uint32_t> row = session_.StepFromFocus(forward);
  if (!row) {
    return update;
  }
  update.selectionChanged = true;
  update.statusChanged = true;
  update.rowToShow = row;
  // The keys that follow (Ctrl+C, the arrows) are meant for the row just shown.
  update.focus = FocusTarget::kList;
  FollowAfterMove(update);
  return update;
}

WindowUpdate WindowSession::SelectAll() {
  if (busy_ || session_.Selection().Locked()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  if (session_.Selection().SelectAll(session_.RowCount())) {
    update.selectionChanged = true;
    update.statusChanged = true;
  }
  // The user means the rows there are now: rows that arrive later would not be selected, and a
  // view that kept jumping to them would hide what is being worked on.
  if (session_.Follow().On()) {
    session_.Follow().Set(false);
    update.followChecked = false;
  }
  return update;
}

WindowUpdate WindowSession::GoTo(std::string_view text, const ScanProgress& progress) {
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  const GoToRowResult found = GoToInSession(session_, text, progress);
  update.result = found.message;
  update.focus = FocusTarget::kList;
  if (found.row) {
    update.rowToShow = found.row;
    update.selectionChanged = true;
    update.statusChanged = true;
    FollowAfterMove(update);
  }
  return update;
}

WindowUpdate WindowSession::CellDoubleClicked(int64_t row, int column) const {
  WindowUpdate update;
  if (busy_) {
    update.refused = true;
    return update;
  }
  if (std::optional<CellSearch> search = session_.SearchForCell(row, column)) {
    update.searchControls = std::move(*search);
  }
  return update;
}

WindowUpdate WindowSession::Copy(uint64_t maxBytes, const CopyProgress& progress) {
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  CopyText copy = session_.CopySelection(maxBytes, progress);
  switch (copy.outcome) {
    case CopyOutcome::kDone:
      update.clipboardText = std::move(copy.text);
      if (copy.logCut) {
        update.result =
            "The log file was cut short by another program while the rows were copied: the "
            "copy ends with the last record the file still holds.";
      }
      break;
    case CopyOutcome::kBusy:
      return WindowUpdate::Refused();
    case CopyOutcome::kCancelled:
      break;
    case CopyOutcome::kTooLarge:
    case CopyOutcome::kOutOfMemory:
      update.message = CopyFailureText(copy.outcome, maxBytes);
      break;
  }
  return update;
}

WindowUpdate WindowSession::Export(ExportChoice choice, ExportFormat format,
                                   const std::string& path, const ScanProgress& progress,
                                   ReadOnlyTarget readOnly) {
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  if (!session_.HasLog()) {
    return update;
  }
  if (std::string empty = EmptyExportText(session_, choice); !empty.empty()) {
    update.result = empty;
    update.message = std::move(empty);
    return update;
  }
  const SessionExportResult exported =
      ExportFromSession(session_, choice, format, path, progress, readOnly);
  update.result = exported.message;
  if (exported.result.outcome == ExportOutcome::kFailed) {
    update.message = exported.message;
  } else if (exported.result.outcome == ExportOutcome::kDone) {
    RememberExportFolder(path);
  }
  return update;
}

WindowUpdate WindowSession::Reload(uint32_t topRow, const SearchProgress& progress) {
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  const ReloadResult reloaded = session_.Reload(topRow, progress);
  switch (reloaded.outcome) {
    case ReloadOutcome::kBusy:
      return WindowUpdate::Refused();
    case ReloadOutcome::kNothingOpen:
      update.result = "No log is open to reload.";
      return update;
    case ReloadOutcome::kFailed:
      // The log shown stays, and so does the status that says why it should be reloaded.
      update.result = OpenFailureText(session_.Path(), reloaded.reason);
      return update;
    case ReloadOutcome::kReloaded:
      break;
  }
  update.rows = RowsChange::kRearranged;
  update.selectionChanged = true;
  if (reloaded.rowToShow) {
    update.rowToShow = reloaded.rowToShow;
    update.showAs = ShowRowAs::kTop;
  }
  update.result = "Reloaded: " + GroupedNumber(session_.Logs().RecordCount()) + " records.";
  if (const std::string notice = session_.LiveNotice(); !notice.empty()) {
    *update.result += " " + notice;
  }
  update.watchChanged = true;
  update.title = session_.Title();  // a folder read anew may hold more logs, or fewer
  ShowEncoding(update);
  RebuildTimeline(update);
  update.topValuesStale = true;
  ShowFlagsChanged(update);
  return update;
}

WindowUpdate WindowSession::LiveLook() {
  if (busy_) {
    return WindowUpdate::Refused();  // the next look comes once the long command is over
  }
  WindowUpdate update;
  const LiveUpdate live = session_.Refresh();
  if (live.rowCountChanged) {
    // Rows added or cut at the end: the selection and the top row stay as the session left them.
    update.rows = RowsChange::kRearranged;
    update.selectionChanged = true;
  }
  if (live.appendedRecords > 0 || live.change != LogChange::kNone) {
    timelineStale_ = true;
    update.topValuesStale = true;
  }
  // A writer flushing record by record must not cost a histogram per notification; the timer's
  // next look draws what a skipped one did not. A log that joined adds a day or so to the strip's
  // span at once: that is drawn now.
  if (timelineStale_ &&
      (live.logJoined || std::chrono::steady_clock::now() - timelineBuilt_ >= kLiveLookInterval)) {
    RebuildTimeline(update);
  }
  if (live.rowCountChanged || live.newlyFlagged > 0 || live.appendedRecords > 0) {
    ShowFlagsChanged(update);
  }
  if (live.logJoined) {
    // "<first> and N more", the Log column (with the new row count) and the log now watched.
    update.title = session_.Title();
    update.watchChanged = true;
    update.rows = RowsChange::kRearranged;
    update.statusChanged = true;
  }
  std::string said = live.joinedText;
  if (live.statusChanged) {
    update.statusChanged = true;
    // A word about the file stands in the status bar until the log is reloaded.
    said = JoinedNotices(std::move(said), session_.LiveNotice());
  }
  if (!said.empty()) {
    update.result = std::move(said);
  }
  update.rowToShow = live.rowToShow;
  return update;
}

WindowUpdate WindowSession::SetFollow(bool on) {
  if (busy_) {
    WindowUpdate refused = WindowUpdate::Refused();
    refused.followChecked = session_.Follow().On();
    return refused;
  }
  WindowUpdate update;
  session_.Follow().Set(on);
  update.followChecked = on;
  if (on && session_.RowCount() > 0) {
    update.rowToShow = session_.RowCount() - 1;
  }
  return update;
}

WindowUpdate WindowSession::RowsChosenByHand() {
  WindowUpdate update;
  update.statusChanged = true;
  if (const int64_t focus = session_.Selection().FocusRow(); focus >= 0 && !busy_) {
    session_.FollowRowChosenByHand(static_cast<uint32_t>(focus));
  }
  if (!busy_) {
    FollowAfterMove(update);
  }
  return update;
}

WindowUpdate WindowSession::KeyInList(ListKey key) {
  WindowUpdate update;
  if (busy_) {
    return update;
  }
  const bool wasOn = session_.Follow().On();
  session_.Follow().AfterKey(key, session_.Selection().FocusRow(), session_.RowCount());
  if (session_.Follow().On() != wasOn) {
    update.followChecked = session_.Follow().On();
  }
  return update;
}

WindowUpdate WindowSession::UserScrolled(int64_t lastVisibleRow) {
  WindowUpdate update;
  const bool wasOn = session_.Follow().On();
  session_.Follow().AfterUserScroll(lastVisibleRow, session_.RowCount());
  if (session_.Follow().On() != wasOn) {
    update.followChecked = session_.Follow().On();
  }
  return update;
}

}  // namespace pelmora
