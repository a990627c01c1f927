/*
 * Writes chosen log records to a sink or a file. ExportPass pulls ascending indices from a
 * RecordIndexSource and groups them into windows one chunk wide. It reads each window's span with
 * a RecordChunkReader, renders the records into a block through ExportLineWriter, and hands each
 * block of about kExportBlockBytes to the sink. ExportIntoFile wraps any such writer around an
 * OutputFile: it commits the file only when the writer reports kDone and discards it otherwise.
 * ExportRecordsToFile joins the two after refusing a path that is the log itself.
 */
#include "logmodel/record_export.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "logmodel/file_identity.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

namespace {

// Gathers the indices that fall into one chunk-sized window, reads only the records from the
// first to the last of them (so a sparse set does not read whole chunks), and renders them.
class ExportPass {
 public:
  ExportPass(const OpenLog& log, RecordIndexSource& source, ExportFormat format,
             const ExportSink& sink, const ScanProgress& progress, const RecordNotes* notes)
      : log_(log),
        source_(source),
        sink_(sink),
        progress_(progress),
        lines_(format, log.TimeBase(), log.Encoding()),
        reader_(log.File(), log.Records()) {
    pending_.reserve(reader_.ChunkRecords());
    // The block gets room for one block plus slack because a record is appended before the size is
    // checked, so a block can run past kExportBlockBytes by the last record's line.
    block_.reserve(kExportBlockBytes + 4096);
    lines_.SetNotes(notes);
  }

  ExportResult Run() {
    lines_.AppendHeader(block_);
    const uint64_t total = source_.Size();
    uint64_t handedOut = 0;
    uint32_t index = 0;
    bool more = source_.Next(index);
    while (more) {
      // Checked once per window, before it is read; on cancel, whatever sits in the block is not
      // flushed.
      if (progress_ && !progress_(handedOut, total)) {
        result_.outcome = ExportOutcome::kCancelled;
        return result_;
      }
      // One window: indices in [first, first + chunk).
      pending_.clear();
      // With 1000-record chunks and a first index of 5, the window takes indices 5 to 1004; the
      // first index at or past 1005 stays in `index` and opens the next window.
      const uint64_t windowEnd = uint64_t{index} + reader_.ChunkRecords();
      while (more && index < windowEnd) {
        pending_.push_back(index);
        more = source_.Next(index);
      }
      handedOut += pending_.size();
      if (!RenderWindow()) {
        // A failure without logCut came from the sink, and Flush has already set kFailed for it.
        if (result_.logCut) {
          // What was rendered are records the file held: they go out, and nothing after them.
          if (Flush()) {
            result_.outcome = ExportOutcome::kFailed;
            result_.error = kLogCutWhileReadError;
          }
        }
        return result_;
      }
    }
    if (!Flush()) {
      return result_;
    }
    // A last report once everything is written; its answer is ignored since nothing is left to
    // cancel.
    if (progress_) {
      progress_(handedOut, total);
    }
    return result_;
  }

 private:
  bool RenderWindow() {
    const uint32_t count = log_.RecordCount();
    const uint32_t first = pending_.front();
    if (first >= count) {
      return true;
    }
    // Indices are ascending, so any at or past the record count sit at the end of the window and
    // are skipped; only the span from the first to the last valid index is read.
    const uint32_t last = std::min(pending_.back(), count - 1);
    const RecordChunk chunk = reader_.Read(first, last - first + 1);
    for (const uint32_t recordIndex : pending_) {
      if (recordIndex > last) {
        break;
      }
      // A chunk shorter than the span asked for means the file ended before this record.
      if (recordIndex - first >= chunk.size) {
        result_.logCut = true;
        return false;
      }
      lines_.AppendRecord(block_, recordIndex, chunk.records[recordIndex - first]);
      ++result_.records;
      if (block_.size() >= kExportBlockBytes && !Flush()) {
        return false;
      }
    }
    return true;
  }

  bool Flush() {
    if (block_.empty()) {
      return true;
    }
    if (!sink_(block_)) {
      result_.outcome = ExportOutcome::kFailed;
      return false;
    }
    // Bytes are counted only once the sink has taken the block.
    result_.bytes += block_.size();
    block_.clear();
    return true;
  }

  const OpenLog& log_;
  RecordIndexSource& source_;
  const ExportSink& sink_;
  const ScanProgress& progress_;
  ExportLineWriter lines_;
  RecordChunkReader reader_;
  std::vector<uint32_t> pending_;
  std::string block_;
  ExportResult result_;
};

// Whether `path` names the file `log` has open: compared by identity, since names can differ in
// any number of ways for one file.
bool IsLogFile(const OpenLog& log, const std::string& path) {
  const std::optional<OpenFileStatus> open = StatusOfOpenFile(log.File().NativeHandle());
  const std::optional<FileIdentity> target = IdentityOfPath(path.c_str());
  return open && target && open->identity == *target;
}

}  // namespace

ExportResult ExportIntoFile(const std::string& path, ReadOnlyTarget readOnly,
                            const std::function<ExportResult(const ExportSink& sink)>& write) {
  OutputFile file;
  if (!file.Create(path, readOnly)) {
    return {ExportOutcome::kFailed, 0, 0, file.Error(),
            file.RefusedReadOnly() ? ExportRefusal::kReadOnlyTarget : ExportRefusal::kNone};
  }
  ExportResult result = write([&file](std::string_view block) { return file.Write(block); });
  if (result.outcome == ExportOutcome::kDone && !file.Commit()) {
    result.outcome = ExportOutcome::kFailed;
  }
  if (result.outcome != ExportOutcome::kDone) {
    file.Discard();
    // A cut log keeps its own error; any other unfinished export reports the file's error in place
    // of the writer's.
    if (!result.logCut) {
      result.error = file.Error();
    }
  }
  return result;
}

ExportResult ExportRecords(const OpenLog& log, RecordIndexSource& source, ExportFormat format,
                           const ExportSink& sink, const ScanProgress& progress,
                           const RecordNotes* notes) {
  return ExportPass(log, source, format, sink, progress, notes).Run();
}

ExportResult ExportRecordsToFile(const OpenLog& log, RecordIndexSource& source, ExportFormat format,
                                 const std::string& path, const ScanProgress& progress,
                                 ReadOnlyTarget readOnly, const RecordNotes* notes) {
  // Refused before any output file is created.
  if (IsLogFile(log, path)) {
    return {ExportOutcome::kFailed, 0, 0, path + ": this is the log being exported",
            ExportRefusal::kSameFileAsLog};
  }
  return ExportIntoFile(path, readOnly, [&](const ExportSink& sink) {
    return ExportRecords(log, source, format, sink, progress, notes);
  });
}

}  // namespace pelmora
