// View > Top Values: the most frequent values of a field over the flagged records, all of them
// or the selected rows, and a double-click that flags what the field's search for one finds.

#include "logmodel/flagged_list_builder.h"
#include "logmodel/record_statistics_of_logs.h"
#include "session/long_command_scope.h"
#include "session/selected_rows_source.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

// The records behind the selected rows, ascending: every view shows its records in list order.
FlaggedList SelectedRecords(const LogSession& session) {
  // Walks the records behind the selection and hands them to the builder in chunks, so the buffer
  // never holds more than kBatch records at once.
  SelectedRowsSource source(session.Selection().Selection(), session.Rows());
  FlaggedListBuilder builder;
  std::vector<uint32_t> batch;
  constexpr std::size_t kBatch = 65536;
  uint32_t record = 0;
  while (source.Next(record)) {
    batch.push_back(record);
    // A full chunk is handed over and the buffer reused.
    if (batch.size() == kBatch) {
      builder.Append(batch);
      batch.clear();
    }
  }
  // The last chunk is partial and may be empty when the selection is empty or a multiple of
  // kBatch.
  builder.Append(batch);
  return builder.Finish();
}

// The records chosen, counted log by log over a set, with the progress of the list as a whole.
LogsStatistics CountChosen(const LogSet& logs, StatisticKey key, const FlaggedList* among,
                           const SearchProgress& progress) {
  std::vector<FlaggedList> perLog;
  // The list is split into each log's own records only when several logs are open; with one log
  // perLog stays empty and the list is used whole.
  if (among != nullptr && logs.Several()) {
    perLog = logs.RecordsPerLog(*among);
  }
  std::vector<LogToCount> toCount;
  for (std::size_t log = 0; log < logs.LogCount(); ++log) {
    // Null counts every record of the log; otherwise the log's own part of the list, or the whole
    // list when it was not split.
    const FlaggedList* mine = among == nullptr ? nullptr : perLog.empty() ? among : &perLog[log];
    toCount.push_back({&logs.LogAt(log), mine});
  }
  return CountRecordsOfLogs(toCount, key, 0, progress);
}

}  // namespace

// Flagged records when there are any, otherwise all of them.
TopValueRecords WindowSession::DefaultTopValueRecords() const {
  return session_.Flags().Empty() ? TopValueRecords::kAll : TopValueRecords::kFlagged;
}

WindowUpdate WindowSession::CountTopValues(std::size_t fieldIndex, TopValueRecords records,
                                           const SearchProgress& progress) {
  // Only one long command at a time: a second one is refused while this scope holds busy_.
  const LongCommandScope command(busy_, session_.Selection());
  if (!command.Entered()) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  if (!session_.HasLog()) {
    update.result = "Open a log first.";
    return update;
  }
  // An index past the field table does nothing and gives no message.
  if (fieldIndex >= kTopValueFields.size()) {
    return update;
  }
  // Declared outside the switch so that `among` still points at a live list while CountChosen
  // runs.
  FlaggedList selected;
  const FlaggedList* among = nullptr;
  switch (records) {
    case TopValueRecords::kFlagged:
      among = &session_.Flags();
      break;
    case TopValueRecords::kSelected:
      selected = SelectedRecords(session_);
      among = &selected;
      break;
    case TopValueRecords::kAll:
      break;
  }
  const StatisticKey key = kTopValueFields[fieldIndex].key;
  const LogsStatistics countedInLogs = CountChosen(session_.Logs(), key, among, progress);
  const RecordStatistics& counted = countedInLogs.statistics;
  // A cancelled count leaves the table and topValueRecords_ as they were, so the table keeps
  // showing the previous complete count.
  if (counted.cancelled) {
    update.result = "Top Values: counting cancelled; the table shows the last count.";
    return update;
  }
  // The records choice is stored together with the filled table, so both always describe the same
  // count.
  topValues_.Fill(counted, key, countedInLogs.valuesEncoding);
  topValueRecords_ = records;
  update.topValuesChanged = true;
  // A log cut during the count still fills the table, with a note that the counts stop early.
  if (counted.logCut) {
    update.result =
        "The log file was cut short by another program while the values were counted: the "
        "counts end with the last record the file still holds.";
  }
  return update;
}

WindowUpdate WindowSession::TopValueDoubleClicked(std::size_t row, FlagOperation operation,
                                                  const SearchProgress& progress) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  // A row past the table, or any operation other than flag or unflag, does nothing.
  if (row >= topValues_.Rows().size() ||
      (operation != FlagOperation::kFlag && operation != FlagOperation::kUnflag)) {
    return {};
  }
  // No step means the row's value cannot be turned into a search; which text is shown depends on
  // the table's key.
  const std::optional<FlagStep> step = topValues_.StepFor(row, operation == FlagOperation::kUnflag);
  if (!step) {
    WindowUpdate update;
    update.result = topValues_.Key() == StatisticKey::kIpAddress
                        ? "Records without an IP Address cannot be flagged by a search; the "
                          "flags are unchanged."
                        : "Records with an empty Description cannot be flagged by a search; the "
                          "flags are unchanged.";
    return update;
  }
  return ShapeFlags(step->operation, step->field, step->text, progress);
}

// Ctrl held means unflag, the same choice the bool overload below makes.
LongCommand WindowSession::TopValueDoubleClickCommand(bool controlHeld) {
  return controlHeld ? LongCommand::kUnflag : LongCommand::kFlag;
}

WindowUpdate WindowSession::TopValueDoubleClicked(std::size_t row, bool controlHeld,
                                                  const SearchProgress& progress) {
  return TopValueDoubleClicked(row, controlHeld ? FlagOperation::kUnflag : FlagOperation::kFlag,
                               progress);
}

}  // namespace pelmora
