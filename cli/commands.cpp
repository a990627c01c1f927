#include "cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/argument_text.h"
#include "cli/block_writer.h"
#include "cli/command_support.h"
#include "cli/default_encoding.h"
#include "cli/flag_file_options.h"
#include "cli/interrupt_flag.h"
#include "cli/log_file_check.h"
#include "cli/log_follower.h"
#include "cli/log_set_commands.h"
#include "cli/standard_output.h"
#include "cli/statistics_report.h"
#include "logmodel/automatic_encoding.h"
#include "logmodel/export_text.h"
#include "logmodel/flag_query.h"
#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_file_shape.h"
#include "logmodel/log_paths.h"
#include "logmodel/open_log.h"
#include "logmodel/record_export.h"
#include "logmodel/record_statistics.h"
#include "logmodel/text_encoding.h"

#ifndef PELMORA_VERSION
#define PELMORA_VERSION "0.0.0"
#endif

namespace pelmora {
namespace {

template <typename Integer>
void AppendNumberLine(std::string& out, Integer value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
  out.push_back('\n');
}

void Info(const OpenLog& log, BlockWriter& writer, std::FILE* err) {
  std::string& text = writer.Buffer();
  text.append("records: ");
  AppendNumberLine(text, log.RecordCount());
  if (log.CountCapped()) {
    // "records:" stays the count that can be read; scripts that want the file's own find it here.
    text.append("records-in-file: ");
    AppendNumberLine(text, log.RecordsInFile());
    const std::string message = "pmlog: " + log.Path() + ": the file holds " +
                                std::to_string(log.RecordsInFile()) + " records; only the first " +
                                std::to_string(kMaxRecordCount) + " can be read\n";
    std::fputs(message.c_str(), err);
  }
  if (log.RecordCount() >= 1) {
    text.append("time-base: ");
    AppendNumberLine(text, log.TimeBase());
  }
}

// The Copy text of the records `source` names, read from the file in chunks into local memory:
// the resident memory stays at one chunk and one output block at any size, and no line is
// rendered from the shared mapping, which a writer may change meanwhile.
// False when the log was cut while it was read: the output then ends with the last record the
// file still held. A failed write is the writer's to report.
[[nodiscard]] bool WriteCopyText(const OpenLog& log, RecordIndexSource& source,
                                 BlockWriter& writer) {
  const ExportResult result = ExportRecords(log, source, ExportFormat::kCopyText,
                                            [&writer](std::string_view block) {
                                              writer.Append(block);
                                              return !writer.Failed();
                                            },
                                            {});
  return !result.logCut;
}

[[nodiscard]] bool Dump(const OpenLog& log, uint64_t first, uint64_t count, BlockWriter& writer) {
  const uint64_t recordCount = log.RecordCount();
  // Saturating: first + count must not wrap round to a small number.
  const uint64_t end =
      std::min(recordCount, count > UINT64_MAX - first ? UINT64_MAX : first + count);
  std::vector<std::pair<uint32_t, uint32_t>> range;
  if (first < end) {
    range.emplace_back(static_cast<uint32_t>(first), static_cast<uint32_t>(end - 1));
  }
  RecordRangesSource source(std::move(range));
  return WriteCopyText(log, source, writer);
}

// The flag searches and operations in order, each as one more press of its button would do,
// starting from `start` (the flags --flags took over, else none).
FlaggedList FlagAll(const OpenLog& log, const CommandLine& commandLine, FlaggedList start) {
  if (log.RecordCount() == 0) {
    return {};  // "Flag" does nothing while no record is loaded
  }
  // Without a progress report nothing cancels the searches.
  [[maybe_unused]] const bool ignored =
      ApplyFlagStepsTo(start, log, commandLine.searches, {}, commandLine.threads);
  return start;
}

// False when the log was cut while it was searched or read (see WriteCopyText).
// `saved` is the flag file --flags read, if any; `start` the flags it leaves on this log.
[[nodiscard]] bool Flag(const OpenLog& log, const CommandLine& commandLine, const SavedFlags* saved,
                        FlaggedList start, BlockWriter& writer, std::FILE* err, bool& saveFailed) {
  const FlaggedList flagged = FlagAll(log, commandLine, std::move(start));
  if (!StillHoldsEveryRecord(log)) {
    return false;  // the search stopped at the cut: a count or list would be of part of the log
  }
  saveFailed = !SaveFlagsOption(commandLine, saved, log, flagged, err);
  if (saveFailed) {
    return true;
  }
  switch (commandLine.flagOutput) {
    case CommandLine::FlagOutput::kCount:
      AppendNumberLine(writer.Buffer(), flagged.Count());
      break;
    case CommandLine::FlagOutput::kIndices:
      flagged.ForEach([&writer](uint32_t index) {
        AppendNumberLine(writer.Buffer(), index);
        writer.FlushIfFull();
        return !writer.Failed();
      });
      break;
    case CommandLine::FlagOutput::kRecords: {
      FlaggedRecordsSource source(flagged);
      return WriteCopyText(log, source, writer);
    }
  }
  return true;
}

// Writes the export to the standard output through the block writer, or to its file.
int Export(const OpenLog& log, const CommandLine& commandLine, const SavedFlags* saved,
           FlaggedList start, BlockWriter& writer, std::FILE* err) {
  const ExportFormat format = *ExportFormatNamed(commandLine.exportFormat);
  FlaggedList flagged;
  AllRecordsSource all(log.RecordCount());
  FlaggedRecordsSource flaggedSource(flagged);
  RecordIndexSource* source = &all;
  if (!commandLine.searches.empty() || saved != nullptr) {
    flagged = FlagAll(log, commandLine, std::move(start));
    source = &flaggedSource;
  }
  // The flags are saved before the records are written: they do not depend on the output. A
  // search that stopped at a cut found the flags of part of the log: those are not saved.
  if (!commandLine.saveFlagsPath.empty() && !StillHoldsEveryRecord(log)) {
    ReportCut(log, err);
    return kExitFileError;
  }
  if (!SaveFlagsOption(commandLine, saved, log, flagged, err)) {
    return kExitFileError;
  }
  // The flag file's notes travel with the records they are on, flagged or not.
  const RecordNotes notes(saved != nullptr ? saved->notes : std::vector<FlagNote>());
  if (commandLine.outputPath.empty()) {
    const ExportResult result = ExportRecords(
        log, *source, format,
        [&writer](std::string_view block) {
          writer.Append(block);
          return !writer.Failed();
        },
        {}, &notes);
    const int finished = Finish(writer, err);  // a failed write is the writer's to report
    if (result.logCut) {
      ReportCut(log, err);
      return kExitFileError;
    }
    return finished;
  }
  // Ctrl+C, SIGTERM or a hang-up ends the export like Cancel: the file it was writing never
  // appears.
  const InterruptFlag interrupt;
  const ExportResult result = ExportRecordsToFile(
      log, *source, format, commandLine.outputPath,
      [&interrupt](uint64_t, uint64_t) { return !interrupt.Raised(); },
      commandLine.force ? ReadOnlyTarget::kReplace : ReadOnlyTarget::kRefuse, &notes);
  switch (result.outcome) {
    case ExportOutcome::kDone:
      return kExitSuccess;
    case ExportOutcome::kCancelled:
      std::fprintf(err, "pmlog: interrupted; %s was not written\n", commandLine.outputPath.c_str());
      return kExitInterrupted;
    case ExportOutcome::kFailed:
      break;
  }
  if (result.logCut) {
    std::fprintf(err, "pmlog: %s: %s; %s was not written\n", log.Path().c_str(),
                 kLogCutWhileReadError, commandLine.outputPath.c_str());
    return kExitFileError;
  }
  const char* hint =
      result.refusal == ExportRefusal::kReadOnlyTarget ? " (--force replaces it)" : "";
  std::fprintf(err, "pmlog: cannot write %s%s\n", result.error.c_str(), hint);
  return kExitFileError;
}

// Counts the records (the flagged ones when searches were given or --flags took flags over,
// starting from `start`) and prints the counts. False when the log was cut while it was read:
// counts of part of the log are not printed.
[[nodiscard]] bool Stats(const OpenLog& log, const CommandLine& commandLine, bool savedFlags,
                         FlaggedList start, BlockWriter& writer, std::FILE* err) {
  const bool flaggedOnly = savedFlags || !commandLine.searches.empty();
  FlaggedList flagged;
  if (flaggedOnly) {
    flagged = FlagAll(log, commandLine, std::move(start));
    if (!StillHoldsEveryRecord(log)) {
      return false;
    }
  }
  const RecordStatistics statistics = CountRecords(
      log, commandLine.statsKey, flaggedOnly ? &flagged : nullptr, commandLine.threads, {});
  if (statistics.logCut) {
    return false;
  }
  WriteStatistics(statistics, commandLine.statsKey, commandLine.top, commandLine.exportFormat,
                  log.Encoding(), writer, err);
  return true;
}

}  // namespace

int RunCommand(const CommandLine& given, std::FILE* out, std::FILE* err) {
  CommandLine commandLine = given;
  BlockWriter writer(out);
  switch (commandLine.command) {
    case CommandLine::Command::kHelp:
      writer.Append(kUsageText);
      return Finish(writer, err);
    case CommandLine::Command::kVersion:
      writer.Append("pmlog " PELMORA_VERSION "\n");
      return Finish(writer, err);
    case CommandLine::Command::kInfo:
    case CommandLine::Command::kDump:
    case CommandLine::Command::kFlag:
    case CommandLine::Command::kExport:
    case CommandLine::Command::kFollow:
    case CommandLine::Command::kStats:
      break;
  }
  if (TakesSeveralLogs(commandLine.command)) {
    std::vector<std::string> named = {commandLine.path};
    named.insert(named.end(), commandLine.morePaths.begin(), commandLine.morePaths.end());
    std::string problem;
    const std::optional<LogPaths> logs = ExpandLogPaths(named, problem);
    if (!logs) {
      std::fprintf(err, "pmlog: %s\n", problem.c_str());
      return kExitFileError;
    }
    if (logs->paths.size() > 1 || !logs->folders.empty()) {
      if (!commandLine.flagsPath.empty() || !commandLine.saveFlagsPath.empty()) {
        std::fprintf(err, "pmlog: --flags and --save-flags go with one log\n");
        return kExitUsage;
      }
      return RunOnLogs(commandLine, logs->paths, writer, err);
    }
  }
  std::optional<SavedFlags> saved;
  if (!commandLine.flagsPath.empty()) {
    saved = ReadFlagsOption(commandLine.flagsPath, err);
    if (!saved) {
      return kExitFileError;
    }
  }
  const SavedFlags* const savedFlags = saved ? &*saved : nullptr;
  OpenLog log;
  if (!LoadLog(commandLine.path, log, err)) {
    return kExitFileError;
  }
  // dump writes the log's bytes as they are, whatever encoding they are read in.
  const std::string encoding = EncodingForCommand(commandLine, savedFlags, EncodingWithoutOption());
  if (!encoding.empty() && commandLine.command != CommandLine::Command::kDump) {
    log.SetEncoding(ChosenEncoding(log, encoding));
    if (log.Encoding().GetKind() != TextEncoding::Kind::kLocale) {
      std::optional<std::vector<FlagStep>> searches = SearchesInUtf8(commandLine.searches, err);
      if (!searches) {
        return kExitUsage;
      }
      commandLine.searches = std::move(*searches);
    }
  }
  WarnAboutNumberTexts(commandLine, err);
  std::optional<FlaggedList> start = StartingFlags(commandLine, savedFlags, log, err);
  if (!start) {
    return kExitFileError;
  }
  bool complete = true;
  bool saveFailed = false;
  if (commandLine.command == CommandLine::Command::kInfo) {
    Info(log, writer, err);
    // On stderr: scripts read the "key: value" lines of stdout.
    if (const std::string notice = MayNotBeALogNotice(log); !notice.empty()) {
      std::fprintf(err, "pmlog: %s: %s\n", commandLine.path.c_str(), notice.c_str());
    }
  } else if (commandLine.command == CommandLine::Command::kDump) {
    complete = Dump(log, commandLine.first, commandLine.count, writer);
  } else if (commandLine.command == CommandLine::Command::kExport) {
    return Export(log, commandLine, savedFlags, std::move(*start), writer, err);
  } else if (commandLine.command == CommandLine::Command::kStats) {
    complete = Stats(log, commandLine, savedFlags != nullptr, std::move(*start), writer, err);
  } else if (commandLine.command == CommandLine::Command::kFollow) {
    if (savedFlags != nullptr) {
      // The saved steps are the filter, before the command line's, as the viewer flags records
      // appended to a log whose flags it restored; their texts are in the form they were saved in.
      commandLine.searches.insert(commandLine.searches.begin(), savedFlags->steps.begin(),
                                  savedFlags->steps.end());
    }
    LogFollower(commandLine, log, writer, err).Run();
  } else {
    complete = Flag(log, commandLine, savedFlags, std::move(*start), writer, err, saveFailed);
  }
  const int finished = Finish(writer, err);
  if (saveFailed) {
    return kExitFileError;
  }
  if (!complete) {
    ReportCut(log, err);
    return kExitFileError;
  }
  return finished;
}

}  // namespace pelmora
