/*
 * Builds the clipboard text for the selected rows: the export header, then one export line for
 * each selected row that maps to a record, walking the selection in order through nextSelectedRow.
 * On cancellation, on text grown past maxBytes or on running out of memory, it returns only an
 * outcome with empty text.
 */
#include "viewer/clipboard_export.h"

#include <new>

#include "logmodel/export_text.h"
#include "logmodel/open_log.h"
#include "viewer/record_list_model.h"
#include "viewer/record_list_view.h"

namespace {
constexpr uint64_t kRowsPerProgressReport = 4096;
}  // namespace

CopyText BuildCopyText(const pelmora::OpenLog& log, const RecordListView& view,
                       const RecordListModel& model, uint64_t maxBytes,
                       const CopyProgress& progress) {
  CopyText result;
  try {
    result.text.assign(pelmora::kExportHeader);
    uint64_t rowsDone = 0;
    for (int64_t row = view.nextSelectedRow(-1); row >= 0; row = view.nextSelectedRow(row)) {
      // Progress is asked every 4096 rows, after rows 4096, 8192 and so on, and only when a
      // callback is set.
      if (++rowsDone % kRowsPerProgressReport == 0 && progress && !progress(rowsDone)) {
        return {CopyOutcome::kCancelled, {}};
      }
      const std::optional<uint32_t> record = model.recordAt(static_cast<uint32_t>(row));
      if (!record) {
        continue;
      }
      pelmora::AppendExportLine(result.text, log.Records()[*record], log.TimeBase());
      // The limit is checked after each appended line, so the work stops at the first line that
      // crosses it.
      if (result.text.size() > maxBytes) {
        return {CopyOutcome::kTooLarge, {}};
      }
    }
  } catch (const std::bad_alloc&) {
    return {CopyOutcome::kOutOfMemory, {}};
  }
  return result;
}
