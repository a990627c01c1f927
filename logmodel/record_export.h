#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "logmodel/export_line_writer.h"
#include "logmodel/output_file.h"
#include "logmodel/record_index_source.h"
#include "logmodel/record_time_search.h"

namespace pelmora {

class OpenLog;
class RecordNotes;

enum class ExportOutcome { kDone, kCancelled, kFailed };

// Why an export to a file was refused before anything was written (kFailed), for a caller that
// offers a way out: another name, or the user's word that a read-only file may be replaced.
enum class ExportRefusal { kNone, kSameFileAsLog, kReadOnlyTarget };

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::kDone;
  uint64_t records = 0;  // records written
  uint64_t bytes = 0;    // bytes written, header included
  std::string error;     // kFailed: what failed, in the system's words
  ExportRefusal refusal = ExportRefusal::kNone;
  // Another program cut the log short while it was read: the output ends with the last record
  // the file still held (records past it are never written) and the outcome is kFailed.
  bool logCut = false;
};

// The error of an export that the log's cut ended.
inline constexpr const char* kLogCutWhileReadError =
    "the log file was cut short by another program while it was read";

// Takes each full block of output; returns false when it cannot be written.
using ExportSink = std::function<bool(std::string_view block)>;

// Writes the header and the records `source` names, in `format`, to `sink` in blocks of about
// kExportBlockBytes. Records are read from the file in chunks into local memory (never rendered
// from the shared mapping, which the writer may change meanwhile); indices at or past the record
// count are skipped. A cut of the file ends the export at the last record it still holds: what
// was rendered before it goes to the sink, and the result says logCut. `progress` (may be empty)
// hears of the records handed out so far, about every chunk; returning false cancels. Memory stays
// at one chunk and one block whatever the size.
// `notes` (may be null) are the log's notes on its records (ExportLineWriter::SetNotes).
ExportResult ExportRecords(const OpenLog& log, RecordIndexSource& source, ExportFormat format,
                           const ExportSink& sink, const ScanProgress& progress,
                           const RecordNotes* notes = nullptr);

// Runs `write` into a file at `path` that appears only when the export is complete
// (OutputFile): a failed or cancelled export leaves whatever stood there untouched.
ExportResult ExportIntoFile(const std::string& path, ReadOnlyTarget readOnly,
                            const std::function<ExportResult(const ExportSink& sink)>& write);

// ExportRecords into the file at `path`, which appears only when complete: on Cancel, a cut of the
// log or any failure no file is left behind and a file that was there before is untouched (see
// OutputFile, which also writes into a pipe or device at the path). A path that names the log
// itself, however it is spelt (another relative form, a symbolic or hard link), is refused: the
// export would replace the records it reads. So is a read-only file unless `readOnly` is kReplace.
ExportResult ExportRecordsToFile(const OpenLog& log, RecordIndexSource& source, ExportFormat format,
                                 const std::string& path, const ScanProgress& progress,
                                 ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse,
                                 const RecordNotes* notes = nullptr);

inline constexpr std::size_t kExportBlockBytes = std::size_t{1} << 20;

}  // namespace pelmora
