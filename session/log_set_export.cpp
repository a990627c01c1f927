/*
 * Exports records named by their place in a LogSet's list; a single log goes straight to
 * ExportRecords or ExportRecordsToFile. With several logs, ExportLogSet gives each log its own
 * line writer (its time base, encoding and file-name column), walks the positions with
 * ForEachPlace, copies each record from its own log and appends it to one shared block. The block
 * goes to the sink each time it reaches kExportBlockBytes. The file variant first refuses a target
 * that is one of the logs, then runs the same export through ExportIntoFile.
 */
#include "session/log_set_export.h"

#include <memory>
#include <optional>
#include <vector>

#include "logmodel/file_identity.h"
#include "session/log_set.h"

namespace pelmora {
namespace {

// Progress is reported at every 4096th position handed out, and once more at the end when the walk
// was not stopped.
constexpr uint64_t kProgressEvery = 4096;

// Whether `path` names one of the logs, by identity: the export would replace records it reads.
bool NamesALog(const LogSet& logs, const std::string& path) {
  // A path with no identity cannot be one of the open logs, so the export may go ahead.
  const std::optional<FileIdentity> target = IdentityOfPath(path.c_str());
  if (!target) {
    return false;
  }
  for (std::size_t log = 0; log < logs.LogCount(); ++log) {
    // Comparing by the open file's identity also catches a log reached by another path.
    const std::optional<OpenFileStatus> open =
        StatusOfOpenFile(logs.LogAt(log).File().NativeHandle());
    if (open && open->identity == *target) {
      return true;
    }
  }
  return false;
}

}  // namespace

ExportResult ExportLogSet(const LogSet& logs, RecordIndexSource& positions, ExportFormat format,
                          const ExportSink& sink, const ScanProgress& progress) {
  if (!logs.Several()) {
    return ExportRecords(logs.First(), positions, format, sink, progress);
  }
  std::vector<std::unique_ptr<ExportLineWriter>> lines;
  for (std::size_t log = 0; log < logs.LogCount(); ++log) {
    const OpenLog& open = logs.LogAt(log);
    lines.push_back(std::make_unique<ExportLineWriter>(format, open.TimeBase(), open.Encoding()));
    lines.back()->SetLogColumn(logs.NameOf(log));
  }
  ExportResult result;
  std::string block;
  // All writers share the format, so only the first one's header is written.
  lines.front()->AppendHeader(block);
  const uint64_t total = positions.Size();
  uint64_t handedOut = 0;
  bool going = true;
  logs.ForEachPlace(positions, [&](uint32_t position, uint32_t log, uint32_t record) {
    if (++handedOut % kProgressEvery == 0 && progress && !progress(handedOut, total)) {
      result.outcome = ExportOutcome::kCancelled;
      return going = false;
    }
    LogRecord copy{};
    // A copy, never the mapping: another program may have cut the log since it was opened.
    if (!logs.LogAt(log).CopyRecord(record, copy)) {
      result.logCut = true;
      return going = false;
    }
    // The writer of the record's own log renders it, so its time is read on that log's time base.
    lines[log]->AppendRecord(block, position, copy);
    ++result.records;
    if (block.size() >= kExportBlockBytes) {
      result.bytes += block.size();
      if (!sink(block)) {
        result.outcome = ExportOutcome::kFailed;
        block.clear();
        return going = false;
      }
      block.clear();
    }
    return true;
  });
  // A cancelled export sends no partial block and makes no final progress call.
  if (result.outcome == ExportOutcome::kCancelled) {
    return result;
  }
  // What was rendered before a cut are records the files held: they go out, nothing after them.
  if (!block.empty() && result.outcome == ExportOutcome::kDone) {
    result.bytes += block.size();
    if (!sink(block)) {
      result.outcome = ExportOutcome::kFailed;
    }
  }
  if (result.logCut) {
    result.outcome = ExportOutcome::kFailed;
    result.error = kLogCutWhileReadError;
  }
  // `going` is false after a cut or a sink failure, so the closing report is made only when every
  // position was handed out.
  if (going && progress) {
    progress(handedOut, total);
  }
  return result;
}

ExportResult ExportLogSetToFile(const LogSet& logs, RecordIndexSource& positions,
                                ExportFormat format, const std::string& path,
                                const ScanProgress& progress, ReadOnlyTarget readOnly,
                                const RecordNotes* notes) {
  if (!logs.Several()) {
    return ExportRecordsToFile(logs.First(), positions, format, path, progress, readOnly, notes);
  }
  if (NamesALog(logs, path)) {
    return {ExportOutcome::kFailed, 0, 0, path + ": this is one of the logs being exported",
            ExportRefusal::kSameFileAsLog};
  }
  return ExportIntoFile(path, readOnly, [&](const ExportSink& sink) {
    return ExportLogSet(logs, positions, format, sink, progress);
  });
}

}  // namespace pelmora
