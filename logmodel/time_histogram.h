#pragma once

#include <cstdint>
#include <vector>

#include "logmodel/record_time_search.h"

namespace pelmora {

class FlaggedList;
class OpenLog;
class RecordInstants;

// One bar of a log's timeline: the records whose time falls in [start, start + width).
struct TimeBucket {
  int64_t start = 0;         // the instant, as LocalDateTimeOf and the Time column take it
  uint32_t firstRecord = 0;  // the first of them in the list (when records > 0)
  uint32_t records = 0;
  uint32_t flagged = 0;
};

struct TimeHistogram {
  // The buckets' width in seconds, a round unit from one second to a week; 0 without records.
  int64_t bucketSeconds = 0;
  std::vector<TimeBucket> buckets;  // in time order, empty ones included
  // The times were found out of order, so every record was read (twice) instead of a search.
  bool readEveryRecord = false;
  // The log out of order was too large to read at every change of the window: the counts are
  // scaled up from runs of records spread evenly over it, so they are close, not exact, and a
  // bucket's first record is the first one of the runs in it.
  bool estimated = false;
  bool cancelled = false;
  // Records whose time was read: about buckets x log2(records / buckets) for a log in time order.
  uint64_t timesRead = 0;
};

// The records counted per time bucket, at most `maxBuckets` (at least 1) buckets across the span
// from the first record's instant to the last's, and of them those in `flags` (may be null;
// numbered as `instants` numbers the records). A log is written in time order, and so is a list
// of several laid out by time, so each bucket's first record is found by a binary search within
// the records left between its neighbours' (the bars of a 100 GiB log cost a few thousand record
// reads, not a pass), and the flagged counts come from the flag set's ranks without reading a
// record. A time that goes backwards where the search looks makes it read every record instead
// (up to 262,144 records, 78 MiB; past that, as many in evenly spread runs), with `progress` (may
// be empty), which can cancel.
TimeHistogram BuildTimeHistogram(const RecordInstants& instants, const FlaggedList* flags,
                                 uint32_t maxBuckets, const ScanProgress& progress);
// The same over one log's records.
TimeHistogram BuildTimeHistogram(const OpenLog& log, const FlaggedList* flags, uint32_t maxBuckets,
                                 const ScanProgress& progress);

// The smallest round width (1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h;
// 1, 2 days; a week, and whole weeks past that) that cuts `spanSeconds` into at most
// `maxBuckets` buckets.
int64_t BucketWidthFor(int64_t spanSeconds, uint32_t maxBuckets);

}  // namespace pelmora
