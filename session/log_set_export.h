#pragma once

#include <string>

#include "logmodel/export_line_writer.h"
#include "logmodel/output_file.h"
#include "logmodel/record_export.h"
#include "logmodel/record_index_source.h"
#include "logmodel/record_time_search.h"

namespace pelmora {

class LogSet;

// ExportRecords over the logs a window shows as one list: `positions` names records by their
// place in that list. With several logs CSV and JSON Lines name each record's log (its file
// name) and number it by its place in the list; the Copy text keeps its seven columns. One log
// is exported exactly as ExportRecords does it.
ExportResult ExportLogSet(const LogSet& logs, RecordIndexSource& positions, ExportFormat format,
                          const ExportSink& sink, const ScanProgress& progress);

// The same into the file at `path`, as ExportRecordsToFile: never one of the logs, a read-only
// file only with kReplace, and no file left behind by a failure. `notes` (may be null) are the
// one log's notes, exported as ExportRecords does; a set has none.
ExportResult ExportLogSetToFile(const LogSet& logs, RecordIndexSource& positions,
                                ExportFormat format, const std::string& path,
                                const ScanProgress& progress,
                                ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse,
                                const RecordNotes* notes = nullptr);

}  // namespace pelmora
