#include "logmodel/time_histogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "logmodel/flagged_list.h"
#include "logmodel/open_log.h"
#include "logmodel/record_instants.h"

namespace pelmora {

namespace {

int64_t FloorTo(int64_t value, int64_t unit) {
  const int64_t quotient = value / unit;
  return (quotient - (value % unit < 0 ? 1 : 0)) * unit;
}

// Finds every bucket's first record by bisection over buckets and records at once: the middle
// bucket's boundary is searched for within the records its neighbours leave, then each half
// within its side. Stops, saying so, at a time outside the bracket of the search: the log is
// out of order there.
class BoundarySearch {
 public:
  BoundarySearch(const RecordInstants& instants, uint64_t& timesRead)
      : instants_(instants), timesRead_(timesRead) {}

  // boundaries[b] for b in [firstBucket, lastBucket): the first record in [low, high] whose
  // instant is at least starts[b]; `high` is one past the last record when none is.
  bool Fill(const std::vector<int64_t>& starts, std::vector<uint32_t>& boundaries,
            std::size_t firstBucket, std::size_t lastBucket, uint32_t low, uint32_t high,
            int64_t lowTime, int64_t highTime) {
    if (firstBucket >= lastBucket) {
      return true;
    }
    const std::size_t middle = firstBucket + (lastBucket - firstBucket) / 2;
    uint32_t found = 0;
    int64_t foundTime = 0;
    if (!Search(starts[middle], low, high, lowTime, highTime, found, foundTime)) {
      return false;
    }
    boundaries[middle] = found;
    return Fill(starts, boundaries, firstBucket, middle, low, found, lowTime, foundTime) &&
           Fill(starts, boundaries, middle + 1, lastBucket, found, high, foundTime, highTime);
  }

 private:
  int64_t TimeAt(uint32_t index) {
    ++timesRead_;
    // A truncated file reads as zeros there, never faults.
    return instants_.InstantAt(index);
  }

  // Within [low, high], where time(low) <= time(high) are known: the first record at or after
  // `time`, or high when it is high itself or none is.
  bool Search(int64_t time, uint32_t low, uint32_t high, int64_t lowTime, int64_t highTime,
              uint32_t& found, int64_t& foundTime) {
    if (lowTime >= time) {
      found = low;
      foundTime = lowTime;
      return true;
    }
    if (highTime < time) {
      found = high;
      foundTime = highTime;
      return true;
    }
    while (high - low > 1) {
      const uint32_t middle = low + (high - low) / 2;
      const int64_t middleTime = TimeAt(middle);
      if (middleTime < lowTime || middleTime > highTime) {
        return false;
      }
      if (middleTime < time) {
        low = middle;
        lowTime = middleTime;
      } else {
        high = middle;
        highTime = middleTime;
      }
    }
    found = high;
    foundTime = highTime;
    return true;
  }

  const RecordInstants& instants_;
  uint64_t& timesRead_;
};

std::vector<TimeBucket> EmptyBuckets(int64_t first, int64_t last, int64_t width) {
  std::vector<TimeBucket> buckets;
  for (int64_t start = FloorTo(first, width); start <= last; start += width) {
    buckets.push_back({start, 0, 0, 0});
  }
  return buckets;
}

// A log out of order is read in full up to this many records. Past it, every window change
// (a resize, a flag command) would read gigabytes, so the times of kSampleRuns runs spread evenly
// from the first record to the last are counted instead and stand for the records between them.
constexpr uint64_t kEveryRecordLimit = uint64_t{1} << 18;
constexpr uint64_t kSampleRuns = 64;
constexpr uint64_t kSampleRunRecords = kEveryRecordLimit / kSampleRuns;

struct RecordRun {
  uint64_t first = 0;
  uint64_t size = 0;
};

std::vector<RecordRun> RunsToRead(uint64_t count) {
  if (count <= kEveryRecordLimit) {
    return {{0, count}};
  }
  // Past the limit the runs are at least a run apart, so none is read twice.
  std::vector<RecordRun> runs;
  const uint64_t lastStart = count - kSampleRunRecords;
  for (uint64_t run = 0; run < kSampleRuns; ++run) {
    runs.push_back({lastStart * run / (kSampleRuns - 1), kSampleRunRecords});
  }
  return runs;
}

// Progress is heard, and may cancel, between pieces of this many records.
constexpr uint32_t kPieceRecords = 32768;

// Reads the records of `runs` front to back, calling visit(index, instant) for each; false when
// cancelled. `pass` and `passes` scale the progress.
template <typename Visit>
bool ReadTimes(const RecordInstants& instants, const std::vector<RecordRun>& runs,
               const ScanProgress& progress, int pass, int passes, uint64_t& timesRead,
               Visit&& visit) {
  uint64_t total = 0;
  for (const RecordRun& run : runs) {
    total += run.size;
  }
  uint64_t done = 0;
  const std::function<void(uint32_t, int64_t)> each = [&](uint32_t index, int64_t instant) {
    ++timesRead;
    visit(index, instant);
  };
  for (const RecordRun& run : runs) {
    for (uint64_t offset = 0; offset < run.size; offset += kPieceRecords) {
      if (progress && !progress(pass * total + done, passes * total)) {
        return false;
      }
      const auto size = static_cast<uint32_t>(std::min<uint64_t>(kPieceRecords, run.size - offset));
      if (!instants.ForEachInstant(static_cast<uint32_t>(run.first + offset), size, each)) {
        return true;  // the file was cut: nothing past its end to count
      }
      done += size;
    }
  }
  return true;
}

// A sampled count scaled up to the records it stands for; a bucket seen at all keeps one.
uint32_t Scaled(uint32_t sampled, double scale) {
  if (sampled == 0) {
    return 0;
  }
  return static_cast<uint32_t>(std::max(1.0, std::round(sampled * scale)));
}

// The histogram of a log out of time order: one pass for the span, one to count.
TimeHistogram CountByReading(const RecordInstants& instants, const FlaggedList* flags,
                             uint32_t maxBuckets, const ScanProgress& progress,
                             uint64_t timesRead) {
  TimeHistogram histogram;
  histogram.readEveryRecord = true;
  histogram.timesRead = timesRead;
  const uint64_t count = instants.Count();
  const std::vector<RecordRun> runs = RunsToRead(count);
  histogram.estimated = runs.size() > 1;
  int64_t lowest = INT64_MAX;
  int64_t highest = INT64_MIN;
  if (!ReadTimes(instants, runs, progress, 0, 2, histogram.timesRead, [&](uint32_t, int64_t time) {
        lowest = std::min(lowest, time);
        highest = std::max(highest, time);
      })) {
    histogram.cancelled = true;
    return histogram;
  }
  if (lowest > highest) {
    return histogram;  // the file was cut to nothing meanwhile
  }
  histogram.bucketSeconds = BucketWidthFor(highest - lowest, maxBuckets);
  histogram.buckets = EmptyBuckets(lowest, highest, histogram.bucketSeconds);
  const int64_t origin = histogram.buckets.front().start;
  uint64_t counted = 0;
  if (!ReadTimes(instants, runs, progress, 1, 2, histogram.timesRead,
                 [&](uint32_t index, int64_t time) {
                   // A time outside the first pass's span was written meanwhile: it is left out.
                   const int64_t offset = time - origin;
                   if (offset < 0) {
                     return;
                   }
                   const auto slot = static_cast<std::size_t>(offset / histogram.bucketSeconds);
                   if (slot >= histogram.buckets.size()) {
                     return;
                   }
                   TimeBucket& bucket = histogram.buckets[slot];
                   if (bucket.records == 0) {
                     bucket.firstRecord = index;
                   }
                   ++bucket.records;
                   ++counted;
                   if (flags != nullptr && flags->Contains(index)) {
                     ++bucket.flagged;
                   }
                 })) {
    histogram.cancelled = true;
    histogram.buckets.clear();
    return histogram;
  }
  if (histogram.estimated && counted > 0) {
    const double scale = static_cast<double>(count) / static_cast<double>(counted);
    for (TimeBucket& bucket : histogram.buckets) {
      bucket.records = Scaled(bucket.records, scale);
      bucket.flagged = std::min(bucket.records, Scaled(bucket.flagged, scale));
    }
  }
  return histogram;
}

}  // namespace

int64_t BucketWidthFor(int64_t spanSeconds, uint32_t maxBuckets) {
  static constexpr std::array<int64_t, 22> kWidths = {
      1,    2,    5,    10,    15,    30,    60,    120,    300,    600, 900,
      1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 604800, 0,   0};
  const int64_t buckets = std::max<uint32_t>(maxBuckets, 1);
  // A bucket more than the span divides into, as the first bucket starts on a round time.
  for (const int64_t width : kWidths) {
    if (width != 0 && spanSeconds / width + 1 <= buckets) {
      return width;
    }
  }
  const int64_t week = 604800;
  const int64_t weeks = spanSeconds / week / buckets + 1;
  return weeks * week;
}

TimeHistogram BuildTimeHistogram(const RecordInstants& instants, const FlaggedList* flags,
                                 uint32_t maxBuckets, const ScanProgress& progress) {
  TimeHistogram histogram;
  const uint32_t count = instants.Count();
  if (count == 0) {
    return histogram;
  }
  const int64_t firstTime = instants.InstantAt(0);
  const int64_t lastTime = instants.InstantAt(count - 1);
  histogram.timesRead = 2;
  if (lastTime < firstTime) {
    return CountByReading(instants, flags, maxBuckets, progress, histogram.timesRead);
  }
  histogram.bucketSeconds = BucketWidthFor(lastTime - firstTime, maxBuckets);
  histogram.buckets = EmptyBuckets(firstTime, lastTime, histogram.bucketSeconds);
  std::vector<int64_t> starts;
  starts.reserve(histogram.buckets.size());
  for (const TimeBucket& bucket : histogram.buckets) {
    starts.push_back(bucket.start);
  }
  // boundaries[b]: the first record of bucket b; the one past the last record ends the last.
  std::vector<uint32_t> boundaries(histogram.buckets.size() + 1, count);
  boundaries[0] = 0;
  BoundarySearch search(instants, histogram.timesRead);
  // Bucket 0 starts at or before the first record; the others are searched for.
  if (!search.Fill(starts, boundaries, 1, histogram.buckets.size(), 0, count - 1, firstTime,
                   lastTime)) {
    return CountByReading(instants, flags, maxBuckets, progress, histogram.timesRead);
  }
  for (std::size_t b = 0; b < histogram.buckets.size(); ++b) {
    TimeBucket& bucket = histogram.buckets[b];
    bucket.firstRecord = boundaries[b];
    bucket.records = boundaries[b + 1] - boundaries[b];
    if (flags != nullptr) {
      const uint32_t flaggedBefore = flags->Rank(boundaries[b]);
      const uint32_t flaggedToEnd =
          boundaries[b + 1] >= count ? flags->Count() : flags->Rank(boundaries[b + 1]);
      bucket.flagged = flaggedToEnd - flaggedBefore;
    }
  }
  return histogram;
}

TimeHistogram BuildTimeHistogram(const OpenLog& log, const FlaggedList* flags, uint32_t maxBuckets,
                                 const ScanProgress& progress) {
  if (log.Records() == nullptr) {
    return {};
  }
  return BuildTimeHistogram(OpenLogInstants(log), flags, maxBuckets, progress);
}

}  // namespace pelmora
