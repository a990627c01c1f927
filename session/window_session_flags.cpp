// The window's commands that shape the flags: Flag, Unflag, Keep, Invert Flags, Clear Flags and
// Undo.
#include <chrono>

#include "session/flag_command_text.h"
#include "session/long_command_scope.h"
#include "session/number_text.h"
#include "session/status_text.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

// Seconds as a fraction, on the steady clock, so a change of the wall clock does not skew the time
// shown.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Picks the result text for each operation. The count lost is clamped at zero because the
// subtraction is unsigned: flagged 5 before and 8 after would otherwise wrap to a huge number.
// kFlag breaks out of the switch to the plain search text below.
std::string ResultText(FlagOperation operation, const FlagResult& done, int field,
                       std::string_view text, double seconds) {
  const DigitGrouping grouping = LocaleDigitGrouping();
  const uint32_t lost =
      done.flaggedBefore > done.flaggedAfter ? done.flaggedBefore - done.flaggedAfter : 0;
  switch (operation) {
    case FlagOperation::kFlag:
      break;
    case FlagOperation::kUnflag:
      return UnflagResultText(lost, field, text, seconds, grouping);
    case FlagOperation::kKeep:
      return KeepResultText(done.flaggedAfter, lost, field, text, seconds, grouping);
    case FlagOperation::kInvert:
      return InvertResultText(done.flaggedAfter, done.flaggedBefore, grouping);
    case FlagOperation::kTrace:
      return TraceResultText(done.matched, text, seconds, grouping);
  }
  return SearchResultText(done.matched, SearchFieldName(field), text, seconds, grouping);
}

}  // namespace

WindowUpdate WindowSession::Flag(int field, std::string_view containingText,
                                 const SearchProgress& progress) {
  return ShapeFlags(FlagOperation::kFlag, field, containingText, progress);
}

WindowUpdate WindowSession::Unflag(int field, std::string_view containingText,
                                   const SearchProgress& progress) {
  return ShapeFlags(FlagOperation::kUnflag, field, containingText, progress);
}

WindowUpdate WindowSession::Keep(int field, std::string_view containingText,
                                 const SearchProgress& progress) {
  return ShapeFlags(FlagOperation::kKeep, field, containingText, progress);
}

// Invert runs no search, so it passes field 0, no text and a default progress.
WindowUpdate WindowSession::InvertFlags() {
  return ShapeFlags(FlagOperation::kInvert, 0, {}, {});
}

// The scope holds busy_ for the whole command, and the selection stays put meanwhile; when it
// cannot be entered, a long command is already running and this one is refused.
WindowUpdate WindowSession::ShapeFlags(FlagOperation operation, int field,
                                       std::string_view containingText,
                                       const SearchProgress& progress) {
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  // The text goes to result here, where the flag-file commands use message.
  if (!session_.HasLog()) {
    update.result = "Open a log first.";
    return update;
  }
  // Timed from just before ApplyFlag, so the seconds shown cover the search itself.
  const auto started = std::chrono::steady_clock::now();
  const FlagResult done = session_.ApplyFlag(operation, field, containingText, progress);
  // Only kDone goes on to ShowFlagsChanged; busy, empty and cancelled runs return with the view as
  // it was.
  switch (done.outcome) {
    case FlagOutcome::kBusy:
      return WindowUpdate::Refused();
    case FlagOutcome::kNothingLoaded:
      update.result = "The log has no records to flag.";
      return update;
    case FlagOutcome::kCancelled:
      update.result = SearchCancelledText();
      return update;
    case FlagOutcome::kDone:
      break;
  }
  update.result = ResultText(operation, done, field, containingText, SecondsSince(started));
  // Invert is left out because it has no text to read as a number.
  if (operation != FlagOperation::kInvert && SearchTextIsNotANumber(field, containingText)) {
    // The search ran by the number the text starts with, as it always has; say which.
    *update.result += " (warning: '" + std::string(containingText) +
                      "' is not a number; searched for " +
                      std::to_string(MakeFlagQuery(field, containingText).number) + ")";
  }
  // The rows are rearranged only when the search changed how many there are; otherwise the flags
  // change but the rows stay.
  if (done.rowCountChanged) {
    update.rows = RowsChange::kRearranged;
    update.selectionChanged = true;
  }
  ShowFlagsChanged(update);
  return update;
}

// Clear Flags is no long command: it is refused while busy_ is set, but takes no LongCommandScope.
WindowUpdate WindowSession::ClearFlags() {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  // The row count and flag count are read before clearing; the row count is compared after it to
  // tell whether the rows were rearranged.
  const uint32_t rowsBefore = session_.RowCount();
  const uint32_t cleared = session_.Flags().Count();
  session_.ClearFlags();
  if (session_.RowCount() != rowsBefore) {
    update.rows = RowsChange::kRearranged;
    update.selectionChanged = true;
  }
  // 1 gives "Flags cleared: 1 record unflagged.", 2500 gives the number grouped as the locale
  // writes it.
  update.result = cleared == 0 ? "No flags to clear."
                               : "Flags cleared: " + GroupedNumber(cleared) +
                                     (cleared == 1 ? " record" : " records") + " unflagged.";
  ShowFlagsChanged(update);
  return update;
}

WindowUpdate WindowSession::Undo() {
  // Undo runs in a long-command scope like the flag searches, and is refused in the same way while
  // another long command runs.
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  const UndoResult undone = session_.Undo();
  switch (undone.outcome) {
    case UndoOutcome::kBusy:
      return WindowUpdate::Refused();
    case UndoOutcome::kNothingToUndo:
      // Nothing was undone, so ShowFlagsChanged is not called.
      update.result = NothingToUndoText();
      return update;
    case UndoOutcome::kUndone:
      break;
  }
  update.result = UndoResultText(undone.command, undone.flagged, LocaleDigitGrouping());
  if (undone.rowCountChanged) {
    update.rows = RowsChange::kRearranged;
    update.selectionChanged = true;
  }
  ShowFlagsChanged(update);
  return update;
}

}  // namespace pelmora
