#include "cli/log_set_commands.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/default_encoding.h"
#include "cli/interrupt_flag.h"
#include "cli/statistics_report.h"
#include "logmodel/export_line_writer.h"
#include "logmodel/export_text.h"
#include "logmodel/file_identity.h"
#include "logmodel/flag_operation.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_timeline.h"
#include "logmodel/open_log.h"
#include "logmodel/output_file.h"
#include "logmodel/record_chunk_reader.h"
#include "logmodel/record_export.h"
#include "logmodel/record_statistics.h"
#include "logmodel/record_statistics_of_logs.h"

namespace pelmora {

namespace {

struct LoadedLog {
  OpenLog log;
  std::unique_ptr<ExportLineWriter> lines;
  std::unique_ptr<RecordChunkReader> reader;
  FlaggedList flags;
};

void Info(const std::vector<std::unique_ptr<LoadedLog>>& logs, const LogTimeline& timeline,
          BlockWriter& writer) {
  std::string& out = writer.Buffer();
  out += "records: " + std::to_string(timeline.Size()) + "\n";
  for (const std::unique_ptr<LoadedLog>& loaded : logs) {
    const OpenLog& log = loaded->log;
    out += "log: " + std::to_string(log.RecordCount()) + " " +
           (log.RecordCount() > 0 ? std::to_string(log.TimeBase()) : std::string("-")) + " " +
           log.Path() + "\n";
  }
}

// Where the records go: `out`, which `drain` empties when it has grown (false once the output
// failed or was interrupted, which ends the writing).
struct Output {
  std::string& out;
  std::function<bool()> drain;
};

// Writes the records of the timeline from `first` on, at most `count` of them, that `wanted`
// lets through, each by its log's line writer after the first log's header, or only their
// timeline positions when `positionsOnly`. False when a log was cut while it was read.
template <typename Wanted>
bool WriteRecords(std::vector<std::unique_ptr<LoadedLog>>& logs, const LogTimeline& timeline,
                  uint64_t first, uint64_t count, Wanted&& wanted, bool positionsOnly,
                  const Output& output) {
  std::string& out = output.out;
  if (!positionsOnly && !logs.empty()) {
    logs.front()->lines->AppendHeader(out);
  }
  uint64_t position = first;
  uint64_t left = count;
  bool whole = true;
  bool writing = true;
  timeline.ForEachRun(first, [&](const LogTimeline::Run& run) {
    LoadedLog& loaded = *logs[run.log];
    const uint64_t take = std::min<uint64_t>(run.count, left);
    RecordChunkReader& reader = *loaded.reader;
    for (uint64_t done = 0; done < take && whole && writing;) {
      const auto size =
          static_cast<uint32_t>(std::min<uint64_t>(take - done, reader.ChunkRecords()));
      const uint64_t firstRecord = run.firstRecord + done;
      const RecordChunk chunk = reader.Read(firstRecord, size);
      for (uint32_t i = 0; i < chunk.size; ++i) {
        const auto index = static_cast<uint32_t>(firstRecord + i);
        if (wanted(loaded, index)) {
          if (positionsOnly) {
            out += std::to_string(position + done + i);
            out.push_back('\n');
          } else {
            loaded.lines->AppendRecord(out, position + done + i, chunk.records[i]);
          }
        }
      }
      writing = output.drain();
      whole = chunk.size == size;
      done += size;
    }
    position += run.count;
    left -= take;
    return whole && writing && left > 0;
  });
  return whole;
}

// stats over several logs: the tallies of each log merged (CountRecordsOfLogs). False when a log
// was cut while it was counted: counts of part of the logs are not printed.
bool StatsOfSet(const std::vector<std::unique_ptr<LoadedLog>>& logs, const CommandLine& commandLine,
                BlockWriter& writer, std::FILE* err) {
  const bool flaggedOnly = !commandLine.searches.empty();
  std::vector<LogToCount> toCount;
  for (const std::unique_ptr<LoadedLog>& loaded : logs) {
    toCount.push_back({&loaded->log, flaggedOnly ? &loaded->flags : nullptr});
  }
  const LogsStatistics counted =
      CountRecordsOfLogs(toCount, commandLine.statsKey, commandLine.threads, {});
  if (counted.statistics.logCut) {
    return false;
  }
  WriteStatistics(counted.statistics, commandLine.statsKey, commandLine.top,
                  commandLine.exportFormat, counted.valuesEncoding, writer, err);
  return true;
}

void ReportSetCut(std::FILE* err) {
  std::fprintf(err,
               "pmlog: a log was cut short by another program while it was read; the output "
               "ends where that log did\n");
}

// Whether `path` names one of the logs, by identity: the export would replace records it reads.
bool NamesALog(const std::vector<std::unique_ptr<LoadedLog>>& logs, const std::string& path) {
  const std::optional<FileIdentity> target = IdentityOfPath(path.c_str());
  if (!target) {
    return false;
  }
  for (const std::unique_ptr<LoadedLog>& loaded : logs) {
    const std::optional<OpenFileStatus> open = StatusOfOpenFile(loaded->log.File().NativeHandle());
    if (open && open->identity == *target) {
      return true;
    }
  }
  return false;
}

// export over several logs: to the standard output, or to --output, which appears only when
// complete (OutputFile) and is never one of the logs.
template <typename Wanted>
int ExportSet(std::vector<std::unique_ptr<LoadedLog>>& logs, const LogTimeline& timeline,
              Wanted&& wanted, const CommandLine& commandLine, const Output& toWriter,
              BlockWriter& writer, std::FILE* err) {
  if (commandLine.outputPath.empty()) {
    const bool whole = WriteRecords(logs, timeline, 0, UINT64_MAX, wanted, false, toWriter);
    const int finished = Finish(writer, err);
    if (!whole) {
      ReportSetCut(err);
      return kExitFileError;
    }
    return finished;
  }
  const std::string& path = commandLine.outputPath;
  if (NamesALog(logs, path)) {
    std::fprintf(err, "pmlog: cannot write %s: this is one of the logs being exported\n",
                 path.c_str());
    return kExitFileError;
  }
  OutputFile file;
  if (!file.Create(path, commandLine.force ? ReadOnlyTarget::kReplace : ReadOnlyTarget::kRefuse)) {
    std::fprintf(err, "pmlog: cannot write %s%s\n", file.Error().c_str(),
                 file.RefusedReadOnly() ? " (--force replaces it)" : "");
    return kExitFileError;
  }
  // Ctrl+C, SIGTERM or a hang-up ends the export like Cancel: the file never appears.
  const InterruptFlag interrupt;
  std::string block;
  bool written = true;
  const Output toFile{block, [&] {
                        if (block.size() >= kExportBlockBytes) {
                          written = written && file.Write(block);
                          block.clear();
                        }
                        return written && !interrupt.Raised();
                      }};
  const bool whole = WriteRecords(logs, timeline, 0, UINT64_MAX, wanted, false, toFile);
  written = written && file.Write(block);
  if (interrupt.Raised()) {
    file.Discard();
    std::fprintf(err, "pmlog: interrupted; %s was not written\n", path.c_str());
    return kExitInterrupted;
  }
  if (!whole) {
    file.Discard();
    ReportSetCut(err);
    return kExitFileError;
  }
  if (!written || !file.Commit()) {
    file.Discard();
    std::fprintf(err, "pmlog: cannot write %s\n", file.Error().c_str());
    return kExitFileError;
  }
  return kExitSuccess;
}

}  // namespace

bool TakesSeveralLogs(CommandLine::Command command) {
  return command == CommandLine::Command::kInfo || command == CommandLine::Command::kDump ||
         command == CommandLine::Command::kFlag || command == CommandLine::Command::kExport ||
         command == CommandLine::Command::kStats;
}

int RunOnLogs(const CommandLine& given, const std::vector<std::string>& paths, BlockWriter& writer,
              std::FILE* err) {
  CommandLine commandLine = given;
  std::vector<std::unique_ptr<LoadedLog>> logs;
  const std::string encoding =
      commandLine.encoding.empty() ? std::string(EncodingWithoutOption()) : commandLine.encoding;
  const bool dump = commandLine.command == CommandLine::Command::kDump;
  const bool exporting = commandLine.command == CommandLine::Command::kExport;
  const ExportFormat format =
      exporting ? *ExportFormatNamed(commandLine.exportFormat) : ExportFormat::kCopyText;
  bool textInUtf8 = false;
  for (const std::string& path : paths) {
    auto loaded = std::make_unique<LoadedLog>();
    if (!LoadLog(path, loaded->log, err)) {
      return kExitFileError;
    }
    // dump writes the logs' bytes as they are, whatever encoding they are read in.
    if (!encoding.empty() && !dump) {
      loaded->log.SetEncoding(ChosenEncoding(loaded->log, encoding));
      textInUtf8 = textInUtf8 || loaded->log.Encoding().GetKind() != TextEncoding::Kind::kLocale;
    }
    loaded->lines =
        std::make_unique<ExportLineWriter>(format, loaded->log.TimeBase(), loaded->log.Encoding());
    loaded->lines->SetLogColumn(path);
    loaded->reader = std::make_unique<RecordChunkReader>(loaded->log.File(), loaded->log.Records());
    logs.push_back(std::move(loaded));
  }
  if (textInUtf8) {
    std::optional<std::vector<FlagStep>> searches = SearchesInUtf8(commandLine.searches, err);
    if (!searches) {
      return kExitUsage;
    }
    commandLine.searches = std::move(*searches);
  }
  WarnAboutNumberTexts(commandLine, err);

  std::vector<const OpenLog*> pointers;
  for (const std::unique_ptr<LoadedLog>& loaded : logs) {
    pointers.push_back(&loaded->log);
  }
  LogTimeline timeline;
  if (timeline.Build(pointers, {}) == LogTimeline::BuildOutcome::kTooManyLogs) {
    std::fprintf(err, "pmlog: %zu logs named; at most %zu can be read as one\n", logs.size(),
                 LogTimeline::kMaxLogs);
    return kExitUsage;
  }

  const Output toWriter{writer.Buffer(), [&writer] {
                          writer.FlushIfFull();
                          return !writer.Failed();
                        }};
  bool whole = true;
  if (commandLine.command == CommandLine::Command::kInfo) {
    Info(logs, timeline, writer);
  } else if (dump) {
    whole = WriteRecords(
        logs, timeline, commandLine.first, commandLine.count,
        [](const LoadedLog&, uint32_t) { return true; }, false, toWriter);
  } else {
    // A flag operation decides for each record alone, so the logs are searched one by one.
    uint64_t flagged = 0;
    for (const std::unique_ptr<LoadedLog>& loaded : logs) {
      if (loaded->log.RecordCount() > 0 && !commandLine.searches.empty()) {
        [[maybe_unused]] const bool done = ApplyFlagStepsTo(
            loaded->flags, loaded->log, commandLine.searches, {}, commandLine.threads);
        whole = whole && StillHoldsEveryRecord(loaded->log);
      }
      flagged += loaded->flags.Count();
    }
    // export writes every record when no search was given.
    const bool everyRecord = exporting && commandLine.searches.empty();
    const auto isFlagged = [everyRecord](const LoadedLog& loaded, uint32_t index) {
      return everyRecord || loaded.flags.Contains(index);
    };
    if (!whole) {
      // A search stopped at a cut: a count or list would be of part of the logs.
    } else if (commandLine.command == CommandLine::Command::kStats) {
      whole = StatsOfSet(logs, commandLine, writer, err);
    } else if (exporting) {
      return ExportSet(logs, timeline, isFlagged, commandLine, toWriter, writer, err);
    } else if (commandLine.flagOutput == CommandLine::FlagOutput::kCount) {
      writer.Buffer() += std::to_string(flagged) + "\n";
    } else {
      whole = WriteRecords(logs, timeline, 0, UINT64_MAX, isFlagged,
                           commandLine.flagOutput == CommandLine::FlagOutput::kIndices, toWriter);
    }
  }
  const int finished = Finish(writer, err);
  if (!whole) {
    ReportSetCut(err);
    return kExitFileError;
  }
  return finished;
}

}  // namespace pelmora
