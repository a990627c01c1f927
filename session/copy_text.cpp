#include "session/copy_text.h"

#include <new>

#include "logmodel/export_text.h"
#include "logmodel/open_log.h"
#include "session/record_rows.h"
#include "session/row_selection.h"

namespace pelmora {
namespace {
constexpr uint64_t kRowsPerProgressReport = 4096;
}  // namespace

CopyText BuildCopyText(const OpenLog& log, const RecordRows& rows, const RowSelection& selection,
                       uint64_t maxBytes, const CopyProgress& progress) {
  CopyText result;
  try {
    result.text.assign(kExportHeader);
    uint64_t rowsDone = 0;
    for (int64_t row = selection.NextAfter(-1); row >= 0; row = selection.NextAfter(row)) {
      if (++rowsDone % kRowsPerProgressReport == 0 && progress && !progress(rowsDone)) {
        return {CopyOutcome::kCancelled, {}};
      }
      const std::optional<uint32_t> record = rows.RecordAt(static_cast<uint32_t>(row));
      if (!record || *record >= log.RecordCount()) {
        continue;
      }
      AppendExportLine(result.text, log.Records()[*record], log.TimeBase());
      if (result.text.size() > maxBytes) {
        return {CopyOutcome::kTooLarge, {}};
      }
    }
  } catch (const std::bad_alloc&) {
    return {CopyOutcome::kOutOfMemory, {}};
  }
  return result;
}

}  // namespace pelmora
