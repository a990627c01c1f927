#include "session/copy_text.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "logmodel/record_export.h"
#include "session/log_set_export.h"
#include "session/record_rows.h"
#include "session/row_selection.h"
#include "session/selected_rows_source.h"

namespace pelmora {
namespace {

// No copied line is shorter: six separators of three bytes, three numbers of a digit and the
// line end (a time the clock cannot show may be empty).
constexpr uint64_t kShortestCopyLine = 6 * 3 + 3 + 2;

// The selected rows that have a record behind them.
uint64_t RowsWithRecords(const RecordRows& rows, const RowSelection& selection) {
  const uint64_t natural = rows.NaturalRowCount();
  uint64_t count = 0;
  for (const RowRange& range : selection.Ranges()) {
    if (range.first >= natural) {
      break;
    }
    count += std::min<uint64_t>(range.last, natural - 1) - range.first + 1;
  }
  return count;
}

}  // namespace

CopyText BuildCopyText(const LogSet& logs, const RecordRows& rows, const RowSelection& selection,
                       uint64_t maxBytes, const CopyProgress& progress) {
  // The export pass reads the records from the file in chunks into one buffer rather than
  // through the mapping, so copying millions of rows leaves no pages of the log resident.
  CopyText result;
  // A selection that cannot fit is refused before a record is read, not after seconds of work.
  if (RowsWithRecords(rows, selection) > maxBytes / kShortestCopyLine) {
    return {CopyOutcome::kTooLarge, {}};
  }
  bool tooLarge = false;
  try {
    SelectedRowsSource source(selection, rows);
    const ExportSink append = [&result, &tooLarge, maxBytes](std::string_view block) {
      if (result.text.size() + block.size() > maxBytes) {
        tooLarge = true;
        return false;
      }
      result.text.append(block);
      return true;
    };
    const ScanProgress rowsDone = [&progress](uint64_t done, uint64_t) {
      return !progress || progress(done);
    };
    const ExportResult exported =
        ExportLogSet(logs, source, ExportFormat::kCopyText, append, rowsDone);
    if (exported.outcome == ExportOutcome::kCancelled) {
      return {CopyOutcome::kCancelled, {}};
    }
    if (tooLarge) {
      return {CopyOutcome::kTooLarge, {}};
    }
    result.logCut = exported.logCut;
  } catch (const std::bad_alloc&) {
    return {CopyOutcome::kOutOfMemory, {}};
  }
  return result;
}

}  // namespace pelmora
