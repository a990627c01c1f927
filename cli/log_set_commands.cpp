#include "cli/log_set_commands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/default_encoding.h"
#include "logmodel/export_line_writer.h"
#include "logmodel/export_text.h"
#include "logmodel/flag_operation.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_timeline.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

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

// Writes the records of the timeline from `first` on, at most `count` of them, that `wanted`
// lets through (all when null), as the Copy text; their timeline positions instead when
// `positionsOnly`. False when a log was cut while it was read.
template <typename Wanted>
bool WriteRecords(std::vector<std::unique_ptr<LoadedLog>>& logs, const LogTimeline& timeline,
                  uint64_t first, uint64_t count, Wanted&& wanted, bool positionsOnly,
                  BlockWriter& writer) {
  std::string& out = writer.Buffer();
  if (!positionsOnly) {
    out.append(kExportHeader);
  }
  uint64_t position = first;
  uint64_t left = count;
  bool whole = true;
  timeline.ForEachRun(first, [&](const LogTimeline::Run& run) {
    LoadedLog& loaded = *logs[run.log];
    const uint64_t take = std::min<uint64_t>(run.count, left);
    RecordChunkReader& reader = *loaded.reader;
    for (uint64_t done = 0; done < take && whole;) {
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
            loaded.lines->AppendRecord(out, index, chunk.records[i]);
          }
        }
      }
      writer.FlushIfFull();
      whole = chunk.size == size;
      done += size;
    }
    position += run.count;
    left -= take;
    return whole && left > 0 && !writer.Failed();
  });
  return whole;
}

}  // namespace

bool TakesSeveralLogs(CommandLine::Command command) {
  return command == CommandLine::Command::kInfo || command == CommandLine::Command::kDump ||
         command == CommandLine::Command::kFlag;
}

int RunOnLogs(const CommandLine& given, const std::vector<std::string>& paths, BlockWriter& writer,
              std::FILE* err) {
  CommandLine commandLine = given;
  std::vector<std::unique_ptr<LoadedLog>> logs;
  const std::string encoding =
      commandLine.encoding.empty() ? std::string(EncodingWithoutOption()) : commandLine.encoding;
  const bool dump = commandLine.command == CommandLine::Command::kDump;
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
    loaded->lines = std::make_unique<ExportLineWriter>(
        ExportFormat::kCopyText, loaded->log.TimeBase(), loaded->log.Encoding());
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

  bool whole = true;
  if (commandLine.command == CommandLine::Command::kInfo) {
    Info(logs, timeline, writer);
  } else if (dump) {
    whole = WriteRecords(
        logs, timeline, commandLine.first, commandLine.count,
        [](const LoadedLog&, uint32_t) { return true; }, false, writer);
  } else {
    // A flag operation decides for each record alone, so the logs are searched one by one.
    uint64_t flagged = 0;
    for (const std::unique_ptr<LoadedLog>& loaded : logs) {
      if (loaded->log.RecordCount() > 0) {
        [[maybe_unused]] const bool done = ApplyFlagStepsTo(
            loaded->flags, loaded->log, commandLine.searches, {}, commandLine.threads);
        whole = whole && StillHoldsEveryRecord(loaded->log);
      }
      flagged += loaded->flags.Count();
    }
    if (whole) {
      const auto isFlagged = [](const LoadedLog& loaded, uint32_t index) {
        return loaded.flags.Contains(index);
      };
      switch (commandLine.flagOutput) {
        case CommandLine::FlagOutput::kCount:
          writer.Buffer() += std::to_string(flagged) + "\n";
          break;
        case CommandLine::FlagOutput::kIndices:
          whole = WriteRecords(logs, timeline, 0, UINT64_MAX, isFlagged, true, writer);
          break;
        case CommandLine::FlagOutput::kRecords:
          whole = WriteRecords(logs, timeline, 0, UINT64_MAX, isFlagged, false, writer);
          break;
      }
    }
  }
  const int finished = Finish(writer, err);
  if (!whole) {
    std::fprintf(err,
                 "pmlog: a log was cut short by another program while it was read; the output "
                 "ends where that log did\n");
    return kExitFileError;
  }
  return finished;
}

}  // namespace pelmora
