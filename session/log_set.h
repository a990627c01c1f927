#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_record.h"
#include "logmodel/log_refresh.h"
#include "logmodel/log_timeline.h"
#include "logmodel/open_log.h"
#include "logmodel/record_index_source.h"

namespace pelmora {

// The logs a window shows as one list: one log, or several laid out as one timeline
// (log_timeline.h). A record is named by its position in that list everywhere above this class:
// the rows, the flags, the selection, Go to. With one log a position is the record's own index
// and no timeline is built, so a single log costs what it always did.
class LogSet {
 public:
  LogSet();

  // Loads the logs at `paths` (absolute, in the order named) in place of the ones held. The
  // problem, naming the log it concerns, when one cannot be read or the logs together hold more
  // records than one list can number; then nothing changes. Empty when they were loaded.
  [[nodiscard]] std::string Load(const std::vector<std::string>& paths);

  std::size_t LogCount() const { return logs_.size(); }
  bool Several() const { return logs_.size() > 1; }
  OpenLog& LogAt(std::size_t log) { return *logs_[log]; }
  const OpenLog& LogAt(std::size_t log) const { return *logs_[log]; }
  const OpenLog& First() const { return *logs_.front(); }
  OpenLog& First() { return *logs_.front(); }
  // The path of a log as loaded and its file name.
  const std::string& PathOf(std::size_t log) const { return paths_[log]; }
  std::string NameOf(std::size_t log) const;
  const std::vector<std::string>& Paths() const { return paths_; }

  // The records of every log together.
  uint32_t RecordCount() const;
  // The log and record at `position`; nothing at or past RecordCount().
  std::optional<LogTimeline::Place> PlaceOf(uint32_t position) const;
  // The position of `record` of `log`; nothing when that log has no such record.
  std::optional<uint32_t> PositionOf(uint32_t log, uint32_t record) const;

  // The record at `position` through its log's one-record cache (OpenLog::CachedRecord).
  const LogRecord* CachedRecord(uint32_t position);
  // A copy of the record at `position`, as OpenLog::CopyRecord takes it.
  [[nodiscard]] bool CopyRecord(uint32_t position, LogRecord& out) const;
  // The Time of `record`, read at `position`, on its own log's time base.
  void FormatRecordTime(uint32_t position, uint32_t time, char (&out)[9]) const;
  std::string FormatRecordTime(uint32_t position, uint32_t time) const;
  int64_t TimeBaseAt(uint32_t position) const;

  // The positions of the records `query` (made for a log's encoding) flags, each log searched
  // in turn with every core; nothing when `progress` cancelled.
  std::optional<FlaggedList> Search(const std::function<FlagQuery(const OpenLog& log)>& queryFor,
                                    const SearchProgress& progress) const;
  // The same for any per-log match: `matchesOf(log, progress)` gives the log's records.
  using LogMatches =
      std::function<std::optional<FlaggedList>(const OpenLog& log, const SearchProgress& progress)>;
  std::optional<FlaggedList> SearchBy(const LogMatches& matchesOf,
                                      const SearchProgress& progress) const;
  // Each log's own records (one list a log, as LogCount() numbers them) as the positions they
  // take in the list; records past what the list shows of a log are left out.
  FlaggedList PositionsOf(const std::vector<FlaggedList>& recordsPerLog) const;
  // The positions `positions` holds, split into each log's own records: one list a log.
  std::vector<FlaggedList> RecordsPerLog(const FlaggedList& positions) const;
  // How many records of each log the list shows: a log other than the one that ends the list
  // may have grown since the list was laid out.
  std::vector<uint32_t> ListedRecordCounts() const;

  // Calls visit(run, position) for the runs of the list in order, while it returns true: the
  // records [run.firstRecord, run.firstRecord + run.count) of run.log stand side by side from
  // `position`. One log is one run.
  void ForEachRun(const std::function<bool(const LogTimeline::Run&, uint64_t)>& visit) const;

  // Calls visit(position, log, record) for the positions `positions` hands out (ascending), while
  // it returns true; positions past the end are skipped.
  void ForEachPlace(RecordIndexSource& positions,
                    const std::function<bool(uint32_t, uint32_t, uint32_t)>& visit) const;

  // What a look at the logs found (Refresh).
  struct Look {
    // The log whose new records joined the end of the list.
    std::optional<std::size_t> grown;
    // The first log found changed in a way the list does not follow (cut short, replaced,
    // deleted, or grown while another log ends the list), and how. The list keeps its layout
    // until the logs are loaded again.
    std::optional<std::size_t> changed;
    LogChange change = LogChange::kNone;
  };
  // Looks at every log's file again (OpenLog::Refresh). The records the log that ends the list
  // gains (the newest of rotated logs, still being written) join the list's end.
  Look Refresh();
  // The log whose records alone end the list, when one does (LogTimeline::LastLog).
  std::optional<std::size_t> LastLog() const;

  // What became of a log that appeared beside the logs held (JoinAtEnd).
  enum class JoinOutcome {
    kJoined,          // its records follow the list's end, and it grows the list from now on
    kNoRecordYet,     // it holds no whole record yet: nothing to place, look again later
    kNotAtEnd,        // its records would fall among the list's: only a new layout places it
    kUnreadable,      // `problem` says why
    kMayNotBeALog,    // no start record and no whole number of records (log_file_shape.h)
    kTooManyLogs,     // the list holds LogTimeline::kMaxLogs logs already
    kTooManyRecords,  // with its records the list would pass kMaxRecordCount
  };
  struct Joining {
    JoinOutcome outcome = JoinOutcome::kNoRecordYet;
    std::string problem;
    uint64_t records = 0;  // the log's whole records now
  };
  // Loads the log at `path` (absolute) and, when its first record's instant is not before any
  // record of the logs held, lays it out after the list's end: no position, and so no flag,
  // selection or note, moves. One log held becomes a set of two. Otherwise nothing changes.
  [[nodiscard]] Joining JoinAtEnd(const std::string& path);

  // The positions from `from` to the end that `steps` flag, each stretch's records read in its
  // own log (FlagAppendedRecords): what the flags of records that joined the end since `from` are.
  std::vector<uint32_t> FlagPositionsFrom(const std::vector<FlagStep>& steps, uint32_t from) const;

  // The log `log` was renamed to `path` (OpenLog::FollowRename); false when `path` names
  // another file.
  [[nodiscard]] bool FollowRename(std::size_t log, const std::string& path);

  // Every log is read in `encoding`.
  void SetEncoding(const TextEncoding& encoding);

 private:
  // The latest instant among the records of the logs held; nothing when none has a record.
  std::optional<int64_t> LatestInstant() const;

  std::vector<std::unique_ptr<OpenLog>> logs_;
  std::vector<std::string> paths_;
  LogTimeline timeline_;
  // The last place looked up: a row's cells are read one after another.
  mutable uint32_t lastPosition_ = UINT32_MAX;
  mutable LogTimeline::Place lastPlace_{};
};

}  // namespace pelmora
