/*
 * Carries out Go to, export and file-dialog commands on a LogSession. GoToInSession reads the
 * typed text as a record, maps it onto a row of the current view (all, flagged only or unflagged
 * only), selects that row and builds the status message; GoToInputProblem gives the same message
 * for bad text without moving anything. The export functions count, describe and run an export
 * through one of three record sources chosen by ExportChoice, and the path helpers build folder
 * and file names from the session's path.
 */
#include "session/session_commands.h"

#include <algorithm>
#include <chrono>

#include "logmodel/go_to_target.h"
#include "logmodel/open_log.h"
#include "session/flag_rank.h"
#include "session/log_session.h"
#include "session/log_set_export.h"
#include "session/log_set_go_to.h"
#include "session/number_text.h"
#include "session/selected_rows_source.h"
#include "session/status_text.h"
#include "session/unflagged_rows.h"
#include "settings/path_separator.h"

namespace pelmora {

GoToRowResult GoToInSession(LogSession& session, std::string_view text,
                            const ScanProgress& progress) {
  GoToRowResult result;
  const LogSet& logs = session.Logs();
  std::optional<LogRecordTarget> logRecord;
  // A target naming a log and its record is only read when the session holds several logs.
  if (logs.Several()) {
    logRecord = ReadLogRecordTarget(logs, text);
  }
  // Text read as such a target but naming no record stops here with that target's own problem
  // text.
  if (logRecord && !logRecord->position) {
    result.found.outcome = GoToOutcome::kNoSuchRecord;
    result.message = logRecord->problem;
    return result;
  }
  if (logRecord) {
    result.found.outcome = GoToOutcome::kFound;
    result.found.record = *logRecord->position;
  } else {
    // Otherwise the log set's own Go to rules apply, with progress for a long search.
    result.found = GoToInLogSet(logs, text, progress);
  }
  const uint32_t record = result.found.record;
  std::string time;
  LogRecord found{};
  // A row is only worked out for a found record that can still be copied.
  if (result.found.outcome == GoToOutcome::kFound && logs.CopyRecord(record, found)) {
    // A copy, never the mapping itself: the file may have been cut since the count was taken.
    time = logs.FormatRecordTime(record, found.time);
    if (session.Mode() == RowMode::kFlaggedOnly) {
      const uint32_t position = FirstFlaggedAtOrAfter(session.Flags(), record);
      // A position equal to the flag count means no flagged record at or after this one, and the
      // row stays empty.
      if (position < session.Flags().Count()) {
        result.row = position;
      }
    } else if (session.Mode() == RowMode::kUnflaggedOnly) {
      // This can be past the row count; the check below replaces the message for that case.
      result.row = UnflaggedRowAtOrAfter(session.Flags(), record);
    } else {
      result.row = record;
    }
  }
  result.message =
      GoToResultText(result.found, text, logs.RecordCount(), time, LocaleDigitGrouping());
  if (result.found.outcome == GoToOutcome::kFound && !result.row) {
    result.message = "Go to: no flagged record at or after record " + GroupedNumber(record) +
                     "; clear Show Flagged Items Only to see it";
  }
  // In the unflagged-only view a row at or past RowCount() means no unflagged record follows.
  if (result.found.outcome == GoToOutcome::kFound && result.row &&
      *result.row >= session.RowCount() && session.Mode() == RowMode::kUnflaggedOnly) {
    result.message = "Go to: no unflagged record at or after record " + GroupedNumber(record) +
                     "; clear Show Unflagged Only to see it";
  }
  // Only a row within the current rows is selected and followed; any other is cleared so the
  // caller has nothing to show.
  if (result.row && *result.row < session.RowCount()) {
    session.Selection().SelectOnly(*result.row);
    session.FollowRowChosenByHand(*result.row);
  } else {
    result.row.reset();
  }
  return result;
}

std::string GoToInputProblem(const LogSession& session, std::string_view text) {
  GoToResult problem;
  if (session.SeveralLogs()) {
    // Text read as a log-and-record target answers with that target's problem text, which may be
    // empty.
    if (const std::optional<LogRecordTarget> logRecord =
            ReadLogRecordTarget(session.Logs(), text)) {
      return logRecord->problem;
    }
  }
  const std::optional<GoToTarget> target = ParseGoToTarget(text);
  const uint32_t count = session.Logs().RecordCount();
  if (!target) {
    problem.outcome = GoToOutcome::kNotUnderstood;
  } else if (target->kind == GoToTarget::Kind::kRecord && target->record >= count && count > 0) {
    problem.outcome = GoToOutcome::kNoSuchRecord;
  } else {
    // An empty string means the text raises no problem.
    return {};
  }
  return GoToResultText(problem, text, count, {}, LocaleDigitGrouping());
}

uint64_t ExportChoiceSize(const LogSession& session, ExportChoice choice) {
  if (choice == ExportChoice::kFlaggedRecords) {
    return session.Flags().Count();
  }
  if (choice == ExportChoice::kAllRecords) {
    return session.Logs().RecordCount();
  }
  // A row has a record behind it exactly when it lies below the count its mode gives now.
  const uint64_t rowsWithRecords = session.Rows().NaturalRowCount();
  uint64_t count = 0;
  for (const RowRange& range : session.Selection().Selection().Ranges()) {
    // Ranges are sorted, so once one starts at or past the limit every later one does; with 100
    // rows and ranges {10..19},{95..120} the count is 10 + 5 = 15.
    if (range.first >= rowsWithRecords) {
      break;
    }
    count += std::min<uint64_t>(range.last, rowsWithRecords - 1) - range.first + 1;
  }
  return count;
}

SessionExportResult ExportFromSession(const LogSession& session, ExportChoice choice,
                                      ExportFormat format, const std::string& path,
                                      const ScanProgress& progress, ReadOnlyTarget readOnly) {
  const auto started = std::chrono::steady_clock::now();
  SessionExportResult exported;
  FlaggedRecordsSource flagged(session.Flags());
  SelectedRowsSource selected(session.Selection().Selection(), session.Rows());
  AllRecordsSource all(session.Logs().RecordCount());
  // All three sources are built, one is pointed to, and the selected rows are the default.
  RecordIndexSource* source = &selected;
  if (choice == ExportChoice::kFlaggedRecords) {
    source = &flagged;
  } else if (choice == ExportChoice::kAllRecords) {
    source = &all;
  }
  exported.result = ExportLogSetToFile(session.Logs(), *source, format, path, progress, readOnly,
                                       &session.Notes());
  // The time counted includes the whole export, progress callbacks included.
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  exported.message =
      ExportResultText(exported.result, path, seconds.count(), LocaleDigitGrouping());
  return exported;
}

std::string OpenDialogFolder(const LogSession& session) {
  if (!session.HasLog()) {
    return {};
  }
  const std::string& path = session.Path();
  const std::size_t separator = FindLastPathSeparator(path);
  if (separator == std::string::npos) {
    return {};
  }
  // A separator at index 0 keeps it as the folder, so a path such as "/x" gives "/"; a path with
  // no separator gives an empty folder.
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

std::string EmptyExportText(const LogSession& session, ExportChoice choice) {
  // An empty string means the choice has something to export.
  if (ExportChoiceSize(session, choice) > 0) {
    return {};
  }
  switch (choice) {
    case ExportChoice::kFlaggedRecords:
      return "Nothing to export: no record is flagged.";
    case ExportChoice::kSelectedRows:
      return "Nothing to export: no row is selected.";
    case ExportChoice::kAllRecords:
      // All records falls through to the message after the switch.
      break;
  }
  return "Nothing to export: the log has no records.";
}

std::string SuggestedExportPath(const LogSession& session, ExportChoice choice,
                                ExportFormat format) {
  const std::string extension(ExportFormatExtension(format));
  if (!session.HasLog()) {
    return "export" + extension;
  }
  const std::string& path = session.Path();
  const std::size_t separator = FindLastPathSeparator(path);
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  std::string name = path.substr(nameStart);
  // dot > 0 keeps a name starting with a dot whole; "app.log" becomes "app".
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    name.resize(dot);
  }
  const char* suffix = choice == ExportChoice::kFlaggedRecords ? "-flagged"
                       : choice == ExportChoice::kAllRecords   ? "-all"
                                                               : "-selected";
  // The folder part is kept as it was, so "app.log" with the flagged choice becomes "app-flagged"
  // plus the format's extension beside it.
  return path.substr(0, nameStart) + name + suffix + extension;
}

}  // namespace pelmora
