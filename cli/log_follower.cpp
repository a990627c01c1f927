#include "cli/log_follower.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "cli/log_file_check.h"
#include "cli/standard_output.h"
#include "logmodel/export_text.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait without a look at the file: file systems that do not notify (network
// shares) still show their appends within a second.
constexpr auto kLookInterval = std::chrono::seconds(1);
// A writer that appends record by record notifies thousands of times a second; looking at most
// this often prints the same lines in far fewer, larger pieces and still looks live.
constexpr auto kShortestLookInterval = std::chrono::milliseconds(20);
}  // namespace

LogFollower::LogFollower(const CommandLine& commandLine, OpenLog& log, BlockWriter& writer,
                         std::FILE* err)
    : commandLine_(commandLine),
      log_(log),
      writer_(writer),
      err_(err),
      decodeText_(log.Encoding().GetKind() != TextEncoding::Kind::kLocale) {
  for (const CommandLine::SearchPair& search : commandLine.searches) {
    queries_.push_back(MakeFlagQuery(search.field, search.text, log.Encoding()));
  }
  next_ = commandLine.fromStart ? 0 : log.RecordCount();
}

bool LogFollower::ShouldEnd() const {
  return interrupt_.Raised() || writer_.Failed() || OutputReaderGone();
}

void LogFollower::Run() {
  // Watching fails only where the system gives no notifications; looking once a second is then
  // all there is.
  (void)watcher_.Watch(commandLine_.path);
  PrintNewRecords();
  Clock::time_point lastLook = Clock::now();
  while (!ShouldEnd()) {
    if (watcher_.Wait(kLookInterval) == FileChangeWatcher::WaitResult::kInterrupted) {
      continue;  // a signal: see whether it asks to stop
    }
    const Clock::duration sinceLook = Clock::now() - lastLook;
    if (sinceLook < kShortestLookInterval) {
      std::this_thread::sleep_for(kShortestLookInterval - sinceLook);
    }
    lastLook = Clock::now();
    Look();
  }
}

void LogFollower::Look() {
  const LogRefresh refresh = log_.Refresh();
  const std::string& path = commandLine_.path;
  if (refresh.change == LogChange::kCut) {
    // The same file, cut and written anew: everything it holds now is new and printed.
    std::fprintf(err_, "pmlog: %s: file cut short and written anew; following it from its start\n",
                 path.c_str());
    next_ = 0;
  } else if (refresh.change == LogChange::kShrank) {
    // The records kept are those printed already; follow on from the new end.
    std::fprintf(err_, "pmlog: %s: file truncated\n", path.c_str());
    next_ = std::min(next_, log_.RecordCount());
  }
  if (refresh.misaligned) {
    std::fprintf(err_,
                 "pmlog: %s: file cut inside a record and written on; the records after the cut "
                 "are misaligned and print as garbage\n",
                 path.c_str());
  }
  // Whatever else happened, what the old file received is printed first.
  PrintNewRecords();
  switch (refresh.change) {
    case LogChange::kNone:
    case LogChange::kGrew:
    case LogChange::kShrank:
    case LogChange::kCut:
      break;
    case LogChange::kRemoved:
      if (!removedReported_) {
        std::fprintf(err_, "pmlog: %s: file removed; waiting for a new file under the name\n",
                     path.c_str());
        removedReported_ = true;
      }
      break;
    case LogChange::kReplaced:
      FollowNewFile();
      break;
  }
}

void LogFollower::FollowNewFile() {
  const std::string& path = commandLine_.path;
  const std::string problem = LogFileProblem(path.c_str());
  if (!problem.empty() || !log_.LoadRecords(path.c_str())) {
    // Perhaps not readable yet; the next look tries again. Said once, not every second.
    if (!unreadableReported_) {
      std::fprintf(err_, "pmlog: %s: %s\n", path.c_str(),
                   problem.empty() ? "cannot map the file into memory" : problem.c_str());
      unreadableReported_ = true;
    }
    return;
  }
  std::fprintf(err_, "pmlog: %s: file replaced; following the new file\n", path.c_str());
  removedReported_ = false;
  unreadableReported_ = false;
  next_ = 0;
  PrintNewRecords();
}

void LogFollower::PrintNewRecords() {
  // Read, not touched through the mapping: following from the start of a 10 GB log, or for days,
  // would otherwise keep every printed page counted as this process's memory.
  RecordChunkReader reader(log_.File(), log_.Records());
  while (next_ < log_.RecordCount() && !interrupt_.Raised() && !writer_.Failed()) {
    const uint32_t size = std::min(log_.RecordCount() - next_, reader.ChunkRecords());
    const RecordChunk chunk = reader.Read(next_, size);
    PrintBatch(chunk.records, chunk.size);
    next_ += chunk.size;
    if (chunk.size < size) {
      // Cut while read: nothing past the new end is a record. The next look finds the cut and
      // says so.
      break;
    }
  }
  (void)writer_.Flush();
}

void LogFollower::PrintBatch(const LogRecord* records, uint32_t size) {
  if (queries_.empty()) {
    for (uint32_t i = 0; i < size && !writer_.Failed(); ++i) {
      AppendLine(records[i]);
    }
    return;
  }
  // A record passes when the searches and operations leave it flagged; with searches alone,
  // when any of them flags it.
  const bool onlySearches =
      std::all_of(commandLine_.searches.begin(), commandLine_.searches.end(),
                  [](const FlagStep& step) { return step.operation == FlagOperation::kFlag; });
  const std::vector<uint32_t> passing =
      onlySearches ? FlagAnyOf(records, size, queries_)
                   : FlaggedByStepsAmong(records, size, commandLine_.searches, log_.Encoding());
  for (const uint32_t i : passing) {
    if (writer_.Failed()) {
      break;
    }
    AppendLine(records[i]);
  }
}

void LogFollower::AppendLine(const LogRecord& record) {
  if (decodeText_) {
    AppendDecodedExportLine(writer_.Buffer(), record, log_.TimeBase(), ControlFormForUtf8Text(),
                            log_.Encoding());
  } else {
    AppendExportLine(writer_.Buffer(), record, log_.TimeBase(), controlForm_);
  }
  writer_.FlushIfFull();
}

}  // namespace pelmora
