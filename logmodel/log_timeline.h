#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "logmodel/record_time_search.h"

namespace pelmora {

class OpenLog;

// Several logs as one list in time order: a week of rotated logs, or the logs of two servers.
// Each log is written in time order, so logs whose spans do not overlap (rotation) are laid end
// to end at no cost per record. Logs that overlap are interleaved by each record's instant (its
// Time less its log's time base), equal instants in the order the logs were named; that takes
// one pass over them and keeps the order as runs of one log's consecutive records, 3 bytes a run
// (a run is at least one record) and a checkpoint of 8 + 4 x logs bytes every 1,024 runs: at most
// 4 bytes per record even where the logs alternate record by record, and next to nothing where
// they take turns in long stretches.
class LogTimeline {
 public:
  struct Place {
    uint32_t log = 0;  // index into the logs given to Build
    uint32_t record = 0;
    bool operator==(const Place&) const = default;
  };

  // One stretch of the timeline: `count` consecutive records of one log from `firstRecord`.
  struct Run {
    uint32_t log = 0;
    uint32_t firstRecord = 0;
    uint64_t count = 0;
  };

  // A run names its log in one byte.
  static constexpr std::size_t kMaxLogs = 255;

  enum class BuildOutcome { kDone, kCancelled, kTooManyLogs };

  // Lays out `logs` (in the order they were named; empty ones take no place). `progress` hears of
  // the records read while overlapping logs are interleaved, and may cancel; the timeline is
  // then empty.
  BuildOutcome Build(const std::vector<const OpenLog*>& logs, const ScanProgress& progress);

  uint64_t Size() const { return size_; }
  // The log and record at `position` of the timeline; nothing at or past Size().
  std::optional<Place> At(uint64_t position) const;
  // The runs from `position` to the end, in timeline order (the first cut to start there), while
  // `visit` returns true.
  void ForEachRun(uint64_t position, const std::function<bool(const Run&)>& visit) const;

  // The log whose records alone end the timeline (the newest of rotated logs, the one the server
  // still writes); nothing when interleaved logs end it or it is empty.
  std::optional<uint32_t> LastLog() const;
  // Records [from, from + added) of LastLog(), the ones it gained at its end, join the timeline's
  // end, when its records there end at `from` (false otherwise: the log changed in another way
  // meanwhile). A log is written in time order, so no record of another log falls among them.
  bool ExtendLastLog(uint64_t from, uint64_t added);
  // The `count` records of log `log` (numbered as for Build, after the logs laid out), which come
  // at or after every record laid out, join the end as a stretch of their own: no position before
  // them moves, and the log ends the timeline from then on (LastLog). The next log that starts a
  // new daily file does this. False, and nothing changes, past kMaxLogs logs; a log without
  // records takes no place.
  bool AppendLog(uint32_t log, uint64_t count);

  // Bytes held for the interleaved stretches (the layout of disjoint logs costs next to nothing).
  std::size_t MemoryBytes() const;

 private:
  // Logs that overlap, interleaved: runs of (log within `logs`, length) and checkpoints.
  struct Interleaving {
    std::vector<uint32_t> logs;
    std::vector<uint8_t> runs;  // 3 bytes a run: the log's index in `logs`, the length (LE 16 bits)
    std::vector<uint64_t> checkpointPositions;  // of run c x kRunsPerCheckpoint, from the start
    std::vector<uint32_t> checkpointCursors;  // the next record of each log there, logs.size() each
  };
  struct Segment {
    uint64_t start = 0;  // position in the timeline
    uint64_t count = 0;
    uint32_t log = 0;  // a single log's records [firstRecord, firstRecord + count) ...
    uint32_t firstRecord = 0;
    int interleaving = -1;  // ... or, when >= 0, this interleaving of several
  };
  static constexpr std::size_t kRunsPerCheckpoint = 1024;

  bool Interleave(const std::vector<const OpenLog*>& logs, const std::vector<uint32_t>& cluster,
                  const ScanProgress& progress, uint64_t& done, uint64_t total);
  void WalkInterleaving(const Segment& segment, uint64_t offset,
                        const std::function<bool(const Run&)>& visit) const;

  std::vector<Segment> segments_;
  std::vector<Interleaving> interleavings_;
  uint64_t size_ = 0;
};

}  // namespace pelmora
