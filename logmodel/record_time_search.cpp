/*
 * Finds the first record whose raw time reaches a given value. FindFirstRecordAtOrAfter bisects
 * over the mapped records, reading each probed time through the log. As soon as a probed time
 * falls outside the bracket of the two records around it, it hands over to Scan, which reads
 * chunks front to back. Scan is given the probe count so far, so a fallback's result still reports
 * the probes the bisection made.
 */
#include "logmodel/record_time_search.h"

#include <algorithm>

#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

namespace {

using Outcome = TimeSearchResult::Outcome;

// Reads every record from the front until one qualifies.
TimeSearchResult Scan(const OpenLog& log, int64_t rawTime, const ScanProgress& progress,
                      uint32_t probes) {
  TimeSearchResult result;
  // Scan runs only once disorder is proven, so every result it returns says so, including a
  // cancelled one.
  result.readEveryRecord = true;
  result.probes = probes;
  const uint64_t count = log.RecordCount();
  RecordChunkReader reader(log.File(), log.Records());
  for (uint64_t first = 0; first < count; first += reader.ChunkRecords()) {
    // Progress is heard before each chunk, with the chunk's first index as the count done; a
    // cancel leaves `record` at 0.
    if (progress && !progress(first, count)) {
      result.outcome = Outcome::kCancelled;
      return result;
    }
    const auto size =
        static_cast<uint32_t>(std::min<uint64_t>(reader.ChunkRecords(), count - first));
    const RecordChunk chunk = reader.Read(first, size);
    for (uint32_t i = 0; i < chunk.size; ++i) {
      if (static_cast<int64_t>(chunk.records[i].time) >= rawTime) {
        result.outcome = Outcome::kFound;
        result.record = static_cast<uint32_t>(first + i);
        return result;
      }
    }
    if (chunk.size < size) {
      break;  // the file was cut: no record past its end to go to
    }
  }
  result.outcome = Outcome::kNone;
  return result;
}

}  // namespace

TimeSearchResult FindFirstRecordAtOrAfter(const OpenLog& log, int64_t rawTime,
                                          const ScanProgress& progress) {
  TimeSearchResult result;
  const uint32_t count = log.RecordCount();
  const LogRecord* records = log.Records();
  // An empty log, or one without mapped records, gets the default result: kNone, record 0, no
  // probes.
  if (count == 0 || records == nullptr) {
    return result;
  }
  // A truncated file reads as zeros there, never faults.
  const auto timeAt = [&](uint32_t index) {
    ++result.probes;
    return static_cast<int64_t>(log.RecordTime(index));
  };

  const int64_t firstTime = timeAt(0);
  if (firstTime >= rawTime) {
    result.outcome = Outcome::kFound;  // the first record qualifies whatever the order
    return result;
  }
  const int64_t lastTime = timeAt(count - 1);
  // A last record earlier than the first proves disorder before any bisection.
  if (lastTime < firstTime) {
    return Scan(log, rawTime, progress, result.probes);
  }
  // With the ends in order, a last record earlier than rawTime ends the search with kNone without
  // reading the others.
  if (lastTime < rawTime) {
    result.outcome = Outcome::kNone;
    return result;
  }
  // Invariant: time(low) < rawTime <= time(high), and time(low) <= time(high).
  uint32_t low = 0;
  uint32_t high = count - 1;
  int64_t lowTime = firstTime;
  int64_t highTime = lastTime;
  // Ends when low and high are adjacent, and high is the answer. Example: times 1,3,5,7 and
  // rawTime 4 start with low 0 and high 3. Middle 1 (time 3) moves low to 1, and middle 2 (time 5)
  // moves high to 2, giving record 2.
  while (high - low > 1) {
    const uint32_t middle = low + (high - low) / 2;
    const int64_t middleTime = timeAt(middle);
    // Ordered times never put a middle outside its bracket, so this proves the order is broken and
    // the records are read in full.
    if (middleTime < lowTime || middleTime > highTime) {
      return Scan(log, rawTime, progress, result.probes);
    }
    if (middleTime < rawTime) {
      low = middle;
      lowTime = middleTime;
    } else {
      high = middle;
      highTime = middleTime;
    }
  }
  result.outcome = Outcome::kFound;
  result.record = high;
  return result;
}

}  // namespace pelmora
