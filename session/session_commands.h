#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logmodel/export_line_writer.h"
#include "logmodel/go_to.h"
#include "logmodel/record_export.h"

namespace pelmora {

class LogSession;

// Go to in the window: the record the text names (GoToRecordOrTime), the row that shows it and
// the status-bar text. The row is selected alone and takes the focus, and the flag cursor follows
// it as after a click. In the flagged-only view the row is the first flagged record at or after
// the record found.
struct GoToRowResult {
  GoToResult found;
  std::optional<uint32_t> row;  // the row to scroll into view
  std::string message;
};
GoToRowResult GoToInSession(LogSession& session, std::string_view text,
                            const ScanProgress& progress);

// Why the text typed in the Go To dialog names nothing to go to, checked when OK is pressed so
// that the dialog stays open with the reason: a text that is no record number, time or date, or
// a record number past the last record. Empty when the search may run.
std::string GoToInputProblem(const LogSession& session, std::string_view text);

// Which records File > Export writes.
enum class ExportChoice { kFlaggedRecords, kSelectedRows, kAllRecords };

// How many records each choice would write now (the flagged count; the selected rows that have a
// record behind them in the full list, all selected rows in the flagged-only view; every record).
uint64_t ExportChoiceSize(const LogSession& session, ExportChoice choice);

// Writes the chosen records to `path` (see ExportRecordsToFile), with the status-bar text.
struct SessionExportResult {
  ExportResult result;
  std::string message;
};
SessionExportResult ExportFromSession(const LogSession& session, ExportChoice choice,
                                      ExportFormat format, const std::string& path,
                                      const ScanProgress& progress,
                                      ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse);

// The folder File > Open starts in: the open log's folder, or nothing (the dialog's own choice).
std::string OpenDialogFolder(const LogSession& session);

// Why an export of `choice` writes nothing now ("Nothing to export: no record is flagged."), or
// empty when it has records to write.
std::string EmptyExportText(const LogSession& session, ExportChoice choice);

// The file an export offers to write: beside the log, named after it and the choice
// ("today-flagged.csv", "today-selected.csv", "today-all.csv"); "export.csv" in the current folder
// without a log.
std::string SuggestedExportPath(const LogSession& session, ExportChoice choice,
                                ExportFormat format);

}  // namespace pelmora
