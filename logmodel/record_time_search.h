#pragma once

#include <cstdint>
#include <functional>

namespace pelmora {

class OpenLog;

// Reports how many of `total` records a long pass has read; returning false cancels it.
using ScanProgress = std::function<bool(uint64_t done, uint64_t total)>;

struct TimeSearchResult {
  enum class Outcome { kFound, kNone, kCancelled };
  Outcome outcome = Outcome::kNone;
  uint32_t record = 0;
  // The log's times were found out of order, so every record up to the answer was read.
  bool readEveryRecord = false;
  // Records whose Time the binary search looked at (for tests and benchmarks).
  uint32_t probes = 0;
};

// The first record, in file order, whose raw Time field is at least `rawTime`.
//
// A log is written in time order, so this is a binary search over the mapped records, reading
// about log2(count) of them. Each record it reads is checked against the two that bracket it (and
// the last against the first): a value outside their range proves that the times go backwards
// somewhere, and then the records are read front to back in chunks, with `progress` (which may be
// empty), until the first that qualifies. A backward step
// that lies wholly between two records the search reads cannot be seen without reading every
// record; the answer is then still a record at or after `rawTime` whose predecessor is earlier.
TimeSearchResult FindFirstRecordAtOrAfter(const OpenLog& log, int64_t rawTime,
                                          const ScanProgress& progress);

}  // namespace pelmora
