/*
 * Lays several logs out as one time-ordered list and answers which log and record sit at each
 * position. Build sorts the span of instants of each non-empty log, then groups overlapping spans
 * into clusters. A lone log becomes a plain segment; a cluster is merged by Interleave, which runs
 * one LogCursor per log and stores the merge as runs plus checkpoints. At and ForEachRun find a
 * position's segment by binary search, and inside an interleaving WalkInterleaving replays the
 * runs from the nearest checkpoint. ExtendLastLog and AppendLog only add at the end, so no earlier
 * position moves.
 */
#include "logmodel/log_timeline.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

namespace {

// A run stores its length in 16 bits, so a longer stretch of one log is split into several runs.
constexpr uint32_t kLongestRun = UINT16_MAX;

// For example, a record time of 1000 with a time base of 400 gives instant 600.
int64_t InstantOf(const LogRecord& record, int64_t timeBase) {
  return static_cast<int64_t>(record.time) - timeBase;
}

// One log read front to back in chunks during an interleaving.
class LogCursor {
 public:
  explicit LogCursor(const OpenLog& log)
      : log_(log), reader_(log.File(), log.Records()), end_(log.RecordCount()) {
    // The first chunk is read at once because Instant reads the record at position_ within the
    // current chunk.
    Fill();
  }

  bool AtEnd() const { return position_ >= chunkEnd_ && next_ >= end_; }
  int64_t Instant() const { return InstantOf(chunk_.records[position_], log_.TimeBase()); }
  // Gives the index of the current record: the records read so far, less those still unvisited in
  // the chunk. With next_ 4096, chunkEnd_ 4096 and position_ 10, it gives 10. Interleave stores
  // this value in its checkpoints.
  uint32_t Next() const { return next_ - (chunkEnd_ - position_); }

  // Steps past the current record, reading the next chunk when this one is done.
  void Advance() {
    if (++position_ >= chunkEnd_) {
      Fill();
    }
  }

 private:
  void Fill() {
    position_ = 0;
    chunkEnd_ = 0;
    if (next_ >= end_) {
      return;
    }
    // A chunk is at most the reader's chunk size and never reaches past end_.
    const auto size =
        static_cast<uint32_t>(std::min<uint64_t>(end_ - next_, reader_.ChunkRecords()));
    chunk_ = reader_.Read(next_, size);
    chunkEnd_ = chunk_.size;
    next_ += chunk_.size;
    // A short read lowers end_, so AtEnd turns true once this chunk is used up. An empty read does
    // so at once.
    if (chunk_.size < size) {
      end_ = next_;  // cut short: the records past the cut are not in the file any more
    }
  }

  const OpenLog& log_;
  RecordChunkReader reader_;
  RecordChunk chunk_;
  uint32_t position_ = 0;
  uint32_t chunkEnd_ = 0;
  uint32_t next_ = 0;  // the first record not yet read into a chunk
  uint32_t end_;
};

}  // namespace

LogTimeline::BuildOutcome LogTimeline::Build(const std::vector<const OpenLog*>& logs,
                                             const ScanProgress& progress) {
  // Everything is cleared first, so a refused or cancelled build leaves an empty timeline.
  segments_.clear();
  interleavings_.clear();
  size_ = 0;
  if (logs.size() > kMaxLogs) {
    return BuildOutcome::kTooManyLogs;
  }
  struct Span {
    uint32_t log;
    int64_t first;
    int64_t last;
  };
  std::vector<Span> spans;
  for (uint32_t i = 0; i < logs.size(); ++i) {
    const OpenLog& log = *logs[i];
    if (log.RecordCount() == 0 || log.Records() == nullptr) {
      continue;
    }
    const int64_t first = static_cast<int64_t>(log.RecordTime(0)) - log.TimeBase();
    const int64_t last =
        static_cast<int64_t>(log.RecordTime(log.RecordCount() - 1)) - log.TimeBase();
    // The max ensures a span never ends before it starts.
    spans.push_back({i, first, std::max(first, last)});
  }
  // In time order; logs that start together in the order they were named.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.first < b.first; });

  // Clusters of overlapping spans. A log that starts at the instant the cluster ends joins it only
  // when it was named before one of them: its records at that instant come first then.
  std::vector<std::vector<uint32_t>> clusters;
  int64_t clusterLast = 0;
  uint32_t clusterLatestNamed = 0;
  for (const Span& span : spans) {
    // Example: a cluster holds log 2 and ends at instant 100. Log 1 starting at 100 joins it,
    // because 1 < 2. Log 3 starting at 100 opens a new cluster.
    const bool joins =
        !clusters.empty() &&
        (span.first < clusterLast || (span.first == clusterLast && span.log < clusterLatestNamed));
    if (!joins) {
      clusters.push_back({});
      clusterLast = span.last;
      clusterLatestNamed = span.log;
    }
    clusters.back().push_back(span.log);
    clusterLast = std::max(clusterLast, span.last);
    clusterLatestNamed = std::max(clusterLatestNamed, span.log);
  }

  // Only clusters of more than one log are read record by record, so only their records count
  // toward the progress total.
  uint64_t total = 0;
  for (const std::vector<uint32_t>& cluster : clusters) {
    if (cluster.size() > 1) {
      for (const uint32_t log : cluster) {
        total += logs[log]->RecordCount();
      }
    }
  }
  uint64_t done = 0;
  for (const std::vector<uint32_t>& cluster : clusters) {
    if (cluster.size() == 1) {
      const uint64_t count = logs[cluster[0]]->RecordCount();
      segments_.push_back({size_, count, cluster[0], 0, -1});
      size_ += count;
      continue;
    }
    std::vector<uint32_t> named = cluster;
    // Sorting by named index puts the log named first at the lowest cursor, which is the one that
    // wins ties in Interleave.
    std::sort(named.begin(), named.end());
    if (!Interleave(logs, named, progress, done, total)) {
      // A cancel also drops the segments that earlier clusters had already laid out.
      segments_.clear();
      interleavings_.clear();
      size_ = 0;
      return BuildOutcome::kCancelled;
    }
  }
  return BuildOutcome::kDone;
}

bool LogTimeline::Interleave(const std::vector<const OpenLog*>& logs,
                             const std::vector<uint32_t>& cluster, const ScanProgress& progress,
                             uint64_t& done, uint64_t total) {
  Interleaving interleaving;
  interleaving.logs = cluster;
  std::vector<std::unique_ptr<LogCursor>> cursors;
  for (const uint32_t log : cluster) {
    cursors.push_back(std::make_unique<LogCursor>(*logs[log]));
  }
  const std::size_t width = cluster.size();
  uint64_t position = 0;
  std::size_t runs = 0;
  // `current == width` means no run is open; closeRun then writes nothing.
  std::size_t current = width;  // the log of the open run; none yet
  uint32_t runLength = 0;
  // Writes 3 bytes per run: the index within the cluster, then the length low byte first. A run of
  // 300 records gives 0x2C, 0x01. The index fits in a byte because Build refuses more than
  // kMaxLogs logs.
  const auto closeRun = [&] {
    if (current < width) {
      interleaving.runs.push_back(static_cast<uint8_t>(current));
      interleaving.runs.push_back(static_cast<uint8_t>(runLength & 0xFF));
      interleaving.runs.push_back(static_cast<uint8_t>(runLength >> 8));
      ++runs;
    }
  };
  for (;;) {
    // The head with the earliest instant; equal instants go to the log named first, which is
    // the first in `cluster`.
    std::size_t chosen = width;
    int64_t earliest = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // The strict `<` keeps the lowest index on equal instants.
      if (!cursors[i]->AtEnd() && (chosen == width || cursors[i]->Instant() < earliest)) {
        chosen = i;
        earliest = cursors[i]->Instant();
      }
    }
    if (chosen == width) {
      break;
    }
    if (chosen != current || runLength == kLongestRun) {
      closeRun();
      // `runs` counts the closed runs, so a checkpoint is taken as runs 0, 1024, 2048, and so on
      // begin. It records that run's timeline offset and every cursor's next record, which lets
      // WalkInterleaving start there.
      if (runs % kRunsPerCheckpoint == 0) {
        interleaving.checkpointPositions.push_back(position);
        for (const std::unique_ptr<LogCursor>& cursor : cursors) {
          interleaving.checkpointCursors.push_back(cursor->Next());
        }
      }
      current = chosen;
      runLength = 0;
    }
    ++runLength;
    ++position;
    cursors[chosen]->Advance();
    // Progress is reported every 65,536 records. `done` runs on across all clusters, so it stays
    // comparable to `total`.
    if ((++done & 0xFFFF) == 0 && progress && !progress(done, total)) {
      return false;
    }
  }
  closeRun();
  // Trimming capacity keeps MemoryBytes close to what the interleaving actually holds.
  interleaving.runs.shrink_to_fit();
  interleaving.checkpointPositions.shrink_to_fit();
  interleaving.checkpointCursors.shrink_to_fit();
  // The segment's count is the records actually merged. This may be fewer than the logs' record
  // counts when a cursor met a file that had been cut short.
  segments_.push_back({size_, position, 0, 0, static_cast<int>(interleavings_.size())});
  interleavings_.push_back(std::move(interleaving));
  size_ += position;
  return true;
}

void LogTimeline::WalkInterleaving(const Segment& segment, uint64_t offset,
                                   const std::function<bool(const Run&)>& visit) const {
  const Interleaving& interleaving = interleavings_[static_cast<std::size_t>(segment.interleaving)];
  const std::size_t width = interleaving.logs.size();
  const auto& positions = interleaving.checkpointPositions;
  // This finds the last checkpoint at or before `offset`. The first checkpoint is at position 0,
  // so the index never falls below zero.
  const std::size_t checkpoint = static_cast<std::size_t>(
      std::upper_bound(positions.begin(), positions.end(), offset) - positions.begin() - 1);
  std::vector<uint32_t> next(
      interleaving.checkpointCursors.begin() + static_cast<std::ptrdiff_t>(checkpoint * width),
      interleaving.checkpointCursors.begin() +
          static_cast<std::ptrdiff_t>((checkpoint + 1) * width));
  uint64_t position = positions[checkpoint];
  const std::size_t runCount = interleaving.runs.size() / 3;
  // Runs before the checkpoint are never visited; the copied cursors already account for them.
  for (std::size_t run = checkpoint * kRunsPerCheckpoint; run < runCount; ++run) {
    const uint8_t* bytes = &interleaving.runs[run * 3];
    const std::size_t log = bytes[0];
    const uint32_t length = static_cast<uint32_t>(bytes[1]) | static_cast<uint32_t>(bytes[2]) << 8;
    // A run that ends at or before `offset` is not visited, but it still moves `next` and
    // `position` on. Example: at position 100 a run of 50 and an offset of 120 give a skip of 20,
    // so the visit starts at next[log] + 20 with 30 records. After that run, `offset <= position`
    // holds, so the skip is 0.
    if (position + length > offset) {
      const uint64_t skip = offset > position ? offset - position : 0;
      const Run piece{interleaving.logs[log], static_cast<uint32_t>(next[log] + skip),
                      length - skip};
      if (!visit(piece)) {
        return;
      }
    }
    next[log] += length;
    position += length;
  }
}

std::optional<LogTimeline::Place> LogTimeline::At(uint64_t position) const {
  std::optional<Place> found;
  ForEachRun(position, [&found](const Run& run) {
    found = Place{run.log, run.firstRecord};
    return false;
  });
  return found;
}

void LogTimeline::ForEachRun(uint64_t position,
                             const std::function<bool(const Run&)>& visit) const {
  if (position >= size_) {
    return;
  }
  // This picks the last segment starting at or before `position`. The `size_` check above ensures
  // one exists.
  auto segment = std::upper_bound(segments_.begin(), segments_.end(), position,
                                  [](uint64_t p, const Segment& s) { return p < s.start; }) -
                 1;
  for (bool first = true; segment != segments_.end(); ++segment, first = false) {
    // Only the first segment visited is cut at `position`; every later segment is visited whole.
    const uint64_t offset = first ? position - segment->start : 0;
    if (segment->interleaving < 0) {
      if (!visit({segment->log, static_cast<uint32_t>(segment->firstRecord + offset),
                  segment->count - offset})) {
        return;
      }
      continue;
    }
    bool stopped = false;
    WalkInterleaving(*segment, offset, [&](const Run& run) {
      stopped = !visit(run);
      return !stopped;
    });
    if (stopped) {
      return;
    }
  }
}

std::optional<uint32_t> LogTimeline::LastLog() const {
  // Only a plain segment at the end counts; an interleaving there has no single last log.
  if (segments_.empty() || segments_.back().interleaving >= 0) {
    return std::nullopt;
  }
  return segments_.back().log;
}

bool LogTimeline::ExtendLastLog(uint64_t from, uint64_t added) {
  // The new records must continue exactly where the last segment's records stop. Otherwise nothing
  // changes.
  if (!LastLog() || segments_.back().firstRecord + segments_.back().count != from) {
    return false;
  }
  segments_.back().count += added;
  size_ += added;
  return true;
}

bool LogTimeline::AppendLog(uint32_t log, uint64_t count) {
  if (log >= kMaxLogs) {
    return false;
  }
  // A log with no records adds no segment, yet the call succeeds.
  if (count > 0) {
    segments_.push_back({size_, count, log, 0, -1});
    size_ += count;
  }
  return true;
}

std::size_t LogTimeline::MemoryBytes() const {
  std::size_t bytes = segments_.capacity() * sizeof(Segment);
  for (const Interleaving& interleaving : interleavings_) {
    // `runs` holds bytes, so its capacity is already a byte count.
    bytes += interleaving.runs.capacity() + interleaving.logs.capacity() * sizeof(uint32_t) +
             interleaving.checkpointPositions.capacity() * sizeof(uint64_t) +
             interleaving.checkpointCursors.capacity() * sizeof(uint32_t);
  }
  return bytes;
}

}  // namespace pelmora
