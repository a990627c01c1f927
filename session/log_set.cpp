/*
 * LogSet keeps one or more loaded logs with their paths and, when there are several, a LogTimeline
 * that lays their records out in runs as one numbered list of positions; with a single log the
 * positions are simply its record numbers and the timeline goes unused. Load swaps in a whole new
 * set only after every path has loaded and the layout has been built. Refresh grows the last log's
 * run, and JoinAtEnd adds a log after the others. Lookups by position go through PlaceOf and its
 * one-entry cache, which Load, FollowRename and JoinAtEnd reset. PositionsOf, RecordsPerLog and
 * FlagPositionsFrom convert between each log's record numbers and list positions by walking the
 * runs in order.
 */
#include "session/log_set.h"

#include <algorithm>
#include <utility>

#include "logmodel/appended_flags.h"
#include "logmodel/flagged_list_builder.h"
#include "logmodel/log_file_problem.h"
#include "logmodel/log_file_shape.h"
#include "logmodel/record_index_source.h"
#include "session/number_text.h"
#include "settings/path_separator.h"

namespace pelmora {

// Starts with one empty log and an empty path, so First() and logs_.front() have a log to return
// before any Load.
LogSet::LogSet() {
  logs_.push_back(std::make_unique<OpenLog>());
  paths_.emplace_back();
}

std::string LogSet::NameOf(std::size_t log) const {
  const std::string& path = paths_[log];
  const std::size_t separator = FindLastPathSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Returns an empty string on success, or else the reason. The new logs stay in `loaded` until
// every check passes, so a failure leaves the held logs, paths and timeline untouched.
std::string LogSet::Load(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    return "No file name given";
  }
  if (paths.size() > LogTimeline::kMaxLogs) {
    return GroupedNumber(paths.size()) + " logs named; at most " +
           GroupedNumber(LogTimeline::kMaxLogs) + " can be shown as one list";
  }
  std::vector<std::unique_ptr<OpenLog>> loaded;
  for (const std::string& path : paths) {
    // A FIFO or a device could block the load, a directory or a missing file would look like an
    // empty log: only a readable regular file is loaded.
    std::string problem = path.empty() ? "No file name given" : LogFileProblem(path.c_str());
    auto log = std::make_unique<OpenLog>();
    if (problem.empty() && !log->LoadRecords(path.c_str())) {
      problem = "The file could not be mapped into memory";
    }
    if (!problem.empty()) {
      // With one log the caller already names it; in a set the reader must learn which one.
      return paths.size() == 1 ? problem : path + ": " + problem;
    }
    loaded.push_back(std::move(log));
  }
  // Left empty for a single log, whose positions need no layout.
  LogTimeline timeline;
  if (loaded.size() > 1) {
    std::vector<const OpenLog*> pointers;
    // Summed in 64 bits, so the counts of many logs cannot wrap before they are compared with
    // kMaxRecordCount.
    uint64_t total = 0;
    for (const std::unique_ptr<OpenLog>& log : loaded) {
      pointers.push_back(log.get());
      total += log->RecordCount();
    }
    // The flags and the rows number records in 32 bits.
    if (total > kMaxRecordCount) {
      return "The logs hold " + GroupedNumber(total) + " records together; at most " +
             GroupedNumber(kMaxRecordCount) + " can be shown as one list";
    }
    if (timeline.Build(pointers, {}) != LogTimeline::BuildOutcome::kDone) {
      return "The logs could not be laid out as one list";
    }
  }
  logs_ = std::move(loaded);
  paths_ = paths;
  timeline_ = std::move(timeline);
  // The layout changed, so the cached place is no longer valid.
  lastPosition_ = UINT32_MAX;
  return {};
}

uint32_t LogSet::RecordCount() const {
  if (!Several()) {
    return logs_.front()->RecordCount();
  }
  // Capped so that the 32-bit count never goes past kMaxRecordCount.
  return static_cast<uint32_t>(std::min<uint64_t>(timeline_.Size(), kMaxRecordCount));
}

std::optional<LogTimeline::Place> LogSet::PlaceOf(uint32_t position) const {
  if (!Several()) {
    if (position >= logs_.front()->RecordCount()) {
      return std::nullopt;
    }
    return LogTimeline::Place{0, position};
  }
  // Painting a row asks for the same position several times (record, then time base), and the
  // cache answers the repeats without searching the timeline.
  if (position == lastPosition_) {
    return lastPlace_;
  }
  const std::optional<LogTimeline::Place> place = timeline_.At(position);
  if (place) {
    lastPosition_ = position;
    lastPlace_ = *place;
  }
  return place;
}

std::optional<uint32_t> LogSet::PositionOf(uint32_t log, uint32_t record) const {
  if (log >= logs_.size() || record >= logs_[log]->RecordCount()) {
    return std::nullopt;
  }
  if (!Several()) {
    return record;
  }
  // Walks the runs from the start and adds up their counts until the run holding the record is
  // found. For example, with runs (log 0, records 0–4), (log 1, records 0–2) and (log 0, records
  // 5–8), record 6 of log 0 lands at position 5 + 3 + 1 = 9.
  std::optional<uint32_t> found;
  uint64_t position = 0;
  timeline_.ForEachRun(0, [&](const LogTimeline::Run& run) {
    if (run.log == log && record >= run.firstRecord && record - run.firstRecord < run.count) {
      found = static_cast<uint32_t>(position + (record - run.firstRecord));
      return false;
    }
    position += run.count;
    return true;
  });
  return found;
}

const LogRecord* LogSet::CachedRecord(uint32_t position) {
  const std::optional<LogTimeline::Place> place = PlaceOf(position);
  return place ? logs_[place->log]->CachedRecord(place->record) : nullptr;
}

bool LogSet::CopyRecord(uint32_t position, LogRecord& out) const {
  const std::optional<LogTimeline::Place> place = PlaceOf(position);
  return place && logs_[place->log]->CopyRecord(place->record, out);
}

void LogSet::FormatRecordTime(uint32_t position, uint32_t time, char (&out)[9]) const {
  pelmora::FormatRecordTime(time, TimeBaseAt(position), out);
}

std::string LogSet::FormatRecordTime(uint32_t position, uint32_t time) const {
  return pelmora::FormatRecordTime(time, TimeBaseAt(position));
}

int64_t LogSet::TimeBaseAt(uint32_t position) const {
  const std::optional<LogTimeline::Place> place = PlaceOf(position);
  // A position outside the list takes the first log's time base.
  return logs_[place ? place->log : 0]->TimeBase();
}

std::optional<FlaggedList> LogSet::Search(
    const std::function<FlagQuery(const OpenLog& log)>& queryFor,
    const SearchProgress& progress) const {
  return SearchBy(
      [&queryFor](const OpenLog& log, const SearchProgress& part) {
        return FlagSearchSet(log, queryFor(log), part);
      },
      progress);
}

std::optional<FlaggedList> LogSet::SearchBy(const LogMatches& matchesOf,
                                            const SearchProgress& progress) const {
  if (!Several()) {
    return matchesOf(First(), progress);
  }
  std::vector<FlaggedList> found(logs_.size());
  uint64_t tested = 0;
  for (std::size_t log = 0; log < logs_.size(); ++log) {
    // An empty log is skipped, and its entry in `found` stays an empty list.
    if (logs_[log]->RecordCount() == 0) {
      continue;
    }
    // Each log's progress is offset by the records tested in the logs before it, so the caller
    // sees one running count over the whole set. If any part is cancelled, the whole search
    // returns nothing.
    const SearchProgress part = [&progress, tested](uint64_t done) {
      return !progress || progress(tested + done);
    };
    std::optional<FlaggedList> hits = matchesOf(*logs_[log], part);
    if (!hits) {
      return std::nullopt;
    }
    found[log] = std::move(*hits);
    tested += logs_[log]->RecordCount();
  }
  return PositionsOf(found);
}

FlaggedList LogSet::PositionsOf(const std::vector<FlaggedList>& recordsPerLog) const {
  if (!Several()) {
    // Only the first share counts, trimmed to the records the log holds.
    FlaggedList records = recordsPerLog.empty() ? FlaggedList() : recordsPerLog.front();
    records.DropFrom(First().RecordCount());
    return records;
  }
  // Each log's records move to the positions its runs take; a log laid end to end is one run.
  FlaggedListBuilder positions;
  std::vector<uint32_t> batch;
  uint64_t position = 0;
  timeline_.ForEachRun(0, [&](const LogTimeline::Run& run) {
    // A log's later records belong to later runs, so the walk over its share stops at the first
    // record past this run. For example, a run of log 1 covering records 10–14 that starts at
    // position 20 puts record 12 at position 22.
    const uint64_t end = uint64_t{run.firstRecord} + run.count;
    batch.clear();
    // Shares for logs past the end of `recordsPerLog` are ignored.
    if (run.log < recordsPerLog.size()) {
      recordsPerLog[run.log].ForEachFrom(run.firstRecord, [&](uint32_t record) {
        if (record >= end) {
          return false;
        }
        batch.push_back(static_cast<uint32_t>(position + (record - run.firstRecord)));
        // Batches of at most 65536 positions bound the memory held before they go to the builder.
        if (batch.size() >= 65536) {
          positions.Append(batch);
          batch.clear();
        }
        return true;
      });
    }
    positions.Append(batch);
    position += run.count;
    return true;
  });
  return positions.Finish();
}

std::vector<FlaggedList> LogSet::RecordsPerLog(const FlaggedList& positions) const {
  std::vector<FlaggedListBuilder> builders(logs_.size());
  std::vector<std::vector<uint32_t>> batches(logs_.size());
  constexpr std::size_t kBatch = 65536;
  FlaggedRecordsSource source(positions);
  // Every log's records stand in the list in their own order: each share comes out ascending.
  ForEachPlace(source, [&](uint32_t, uint32_t log, uint32_t record) {
    batches[log].push_back(record);
    if (batches[log].size() == kBatch) {
      builders[log].Append(batches[log]);
      batches[log].clear();
    }
    return true;
  });
  std::vector<FlaggedList> perLog;
  for (std::size_t log = 0; log < builders.size(); ++log) {
    builders[log].Append(batches[log]);
    perLog.push_back(builders[log].Finish());
  }
  return perLog;
}

// These are the records of each log that the list shows. They can be fewer than the log holds when
// Refresh could not add every appended record under kMaxRecordCount.
std::vector<uint32_t> LogSet::ListedRecordCounts() const {
  if (!Several()) {
    return {First().RecordCount()};
  }
  std::vector<uint32_t> counts(logs_.size(), 0);
  timeline_.ForEachRun(0, [&counts](const LogTimeline::Run& run) {
    counts[run.log] += static_cast<uint32_t>(run.count);
    return true;
  });
  return counts;
}

void LogSet::ForEachRun(const std::function<bool(const LogTimeline::Run&, uint64_t)>& visit) const {
  if (!Several()) {
    if (!logs_.empty() && First().RecordCount() > 0) {
      // One run covering the whole log at position 0; an empty log has no run at all.
      visit({0, 0, First().RecordCount()}, 0);
    }
    return;
  }
  uint64_t position = 0;
  timeline_.ForEachRun(0, [&](const LogTimeline::Run& run) {
    const bool more = visit(run, position);
    position += run.count;
    return more;
  });
}

void LogSet::ForEachPlace(RecordIndexSource& positions,
                          const std::function<bool(uint32_t, uint32_t, uint32_t)>& visit) const {
  // The walk over the runs only goes forward, so `positions` must yield ascending values.
  uint32_t next = 0;
  if (!positions.Next(next)) {
    return;
  }
  if (!Several()) {
    const uint32_t count = First().RecordCount();
    do {
      if (next >= count || !visit(next, 0, next)) {
        return;
      }
    } while (positions.Next(next));
    return;
  }
  bool more = true;
  uint64_t start = next;
  // `start` is the position where the current run begins, so `next - start` is the offset within
  // that run.
  timeline_.ForEachRun(start, [&](const LogTimeline::Run& run) {
    const uint64_t end = start + run.count;
    while (more && next < end) {
      if (!visit(next, run.log, static_cast<uint32_t>(run.firstRecord + (next - start)))) {
        more = false;
        break;
      }
      more = positions.Next(next);
    }
    start = end;
    return more;
  });
}

// Every log looks at its file. In a set, only growth of the last log extends the list. Any other
// change, including growth of an earlier log, is reported, but only the first one found is kept in
// `look`.
LogSet::Look LogSet::Refresh() {
  Look look;
  const std::optional<std::size_t> last = LastLog();
  for (std::size_t log = 0; log < logs_.size(); ++log) {
    const LogRefresh refresh = logs_[log]->Refresh();
    if (refresh.change == LogChange::kNone) {
      continue;
    }
    if (Several() && log == last && refresh.change == LogChange::kGrew) {
      // The list numbers at most kMaxRecordCount records; the newest past that are not shown.
      const uint64_t room = kMaxRecordCount - std::min<uint64_t>(timeline_.Size(), kMaxRecordCount);
      const uint64_t added = std::min<uint64_t>(refresh.count - refresh.previousCount, room);
      // If the timeline cannot extend the run, the growth is reported as a change instead.
      if (timeline_.ExtendLastLog(refresh.previousCount, added)) {
        look.grown = log;
        continue;
      }
    }
    if (!look.changed) {
      look.changed = log;
      look.change = refresh.change;
    }
  }
  return look;
}

// The path changes only when the log itself accepts the rename.
bool LogSet::FollowRename(std::size_t log, const std::string& path) {
  if (log >= logs_.size() || !logs_[log]->FollowRename(path)) {
    return false;
  }
  paths_[log] = path;
  lastPosition_ = UINT32_MAX;
  return true;
}

// The checks run in this order: the number of logs, whether the file is readable, whether it has
// any record yet, whether it looks like a log, the record total, and then its time against the
// list's latest instant.
LogSet::Joining LogSet::JoinAtEnd(const std::string& path) {
  Joining joining;
  if (logs_.size() >= LogTimeline::kMaxLogs) {
    joining.outcome = JoinOutcome::kTooManyLogs;
    return joining;
  }
  auto log = std::make_unique<OpenLog>();
  joining.problem = LogFileProblem(path.c_str());
  if (joining.problem.empty() && !log->LoadRecords(path.c_str())) {
    joining.problem = "The file could not be mapped into memory";
  }
  if (!joining.problem.empty()) {
    joining.outcome = JoinOutcome::kUnreadable;
    return joining;
  }
  joining.records = log->RecordsInFile();
  if (log->RecordCount() == 0) {
    // The outcome keeps its default here, which the caller treats as no record yet.
    return joining;  // kNoRecordYet: a log is created empty and written a moment later
  }
  const uint64_t held = Several() ? timeline_.Size() : First().RecordCount();
  const int64_t first = static_cast<int64_t>(log->RecordTime(0)) - log->TimeBase();
  const std::optional<int64_t> latest = LatestInstant();
  if (MayNotBeALog(*log)) {
    joining.outcome = JoinOutcome::kMayNotBeALog;
  } else if (held + joining.records > kMaxRecordCount) {
    joining.outcome = JoinOutcome::kTooManyRecords;
  } else if (latest && first < *latest) {
    joining.outcome = JoinOutcome::kNotAtEnd;
  } else {
    joining.outcome = JoinOutcome::kJoined;
  }
  if (joining.outcome != JoinOutcome::kJoined) {
    return joining;
  }
  // A single log is turned into a set by first laying it out as its own run, positions 0 to its
  // count.
  if (!Several()) {
    // One log was never laid out: it is its own positions, which the timeline keeps.
    timeline_ = LogTimeline();
    [[maybe_unused]] const bool laid = timeline_.AppendLog(0, First().RecordCount());
  }
  [[maybe_unused]] const bool appended =
      timeline_.AppendLog(static_cast<uint32_t>(logs_.size()), log->RecordCount());
  // The new log reads its text in the first log's encoding, as the rest of the set does.
  log->SetEncoding(First().Encoding());
  logs_.push_back(std::move(log));
  paths_.push_back(path);
  lastPosition_ = UINT32_MAX;
  return joining;
}

std::optional<int64_t> LogSet::LatestInstant() const {
  std::optional<int64_t> latest;
  for (const std::unique_ptr<OpenLog>& log : logs_) {
    const uint32_t count = log->RecordCount();
    if (count == 0) {
      continue;
    }
    // As the layout takes a log's span: to its last record, or its first when the times go back.
    const int64_t first = static_cast<int64_t>(log->RecordTime(0)) - log->TimeBase();
    const int64_t last = static_cast<int64_t>(log->RecordTime(count - 1)) - log->TimeBase();
    // The latest instant counts both ends of each log, relative to its time base, so a log whose
    // times go backwards still contributes its first record.
    latest = std::max({latest.value_or(first), first, last});
  }
  return latest;
}

std::vector<uint32_t> LogSet::FlagPositionsFrom(const std::vector<FlagStep>& steps,
                                                uint32_t from) const {
  if (!Several()) {
    // With one log, the appended records are flagged by the steps directly, as record numbers.
    return FlagAppendedRecords(First(), steps, from);
  }
  std::vector<uint32_t> positions;
  // Without steps nothing gets a flag, so no runs need to be walked.
  if (steps.empty()) {
    return positions;
  }
  uint64_t position = from;
  timeline_.ForEachRun(from, [&](const LogTimeline::Run& run) {
    const uint64_t end = uint64_t{run.firstRecord} + run.count;
    for (const uint32_t record :
         FlagAppendedRecords(*logs_[run.log], steps, run.firstRecord,
                             static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX)))) {
      const uint64_t at = position + (record - run.firstRecord);
      // Positions at or past kMaxRecordCount are not shown, and the walk stops there.
      if (at >= kMaxRecordCount) {
        return false;
      }
      positions.push_back(static_cast<uint32_t>(at));
    }
    position += run.count;
    return true;
  });
  return positions;
}

std::optional<std::size_t> LogSet::LastLog() const {
  if (!Several()) {
    // A single log is always its own last log.
    return 0;
  }
  return timeline_.LastLog();
}

// Every log of the set takes the same encoding.
void LogSet::SetEncoding(const TextEncoding& encoding) {
  for (const std::unique_ptr<OpenLog>& log : logs_) {
    log->SetEncoding(encoding);
  }
}

}  // namespace pelmora
