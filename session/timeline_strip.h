#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logmodel/time_histogram.h"

namespace pelmora {

class FlaggedList;
class RecordInstants;

// One bar of the timeline strip, in the strip's pixels: x from the left, heights from the bottom.
struct TimelineBar {
  int left = 0;
  int width = 0;
  int height = 0;         // the bucket's records, the tallest bar filling the strip
  int flaggedHeight = 0;  // the flagged ones among them, drawn over it in the flag tint
};

// What the strip above the list shows and how it answers the mouse, worked out once from the
// log's time histogram; both windows only draw the bars and pass the mouse here. One bar per
// time bucket, the buckets as many as fit at kMinimumBarWidth pixels each.
class TimelineStrip {
 public:
  static constexpr int kMinimumBarWidth = 3;
  static constexpr int kMinimumFlaggedHeight = 4;
  static constexpr int kHeight = 48;

  // The strip's height in pixels on a screen of `dpi` dots per inch: kHeight at 96, in
  // proportion above, never less.
  static int HeightAt(int dpi);

  // Builds the bars of the records `instants` gives (one log, or several as one list) with
  // `flags` (may be null) for a strip `width` pixels wide and `height` high. Reads a few thousand
  // record times for records in time order (see BuildTimeHistogram); `progress` hears of a log
  // out of order read in full, and may cancel.
  void Rebuild(const RecordInstants& instants, const FlaggedList* flags, int width, int height,
               const ScanProgress& progress = {});
  // The flagged counts again after a flag command, without reading a record of ordered records.
  void RecountFlags(const RecordInstants& instants, const FlaggedList* flags);

  const std::vector<TimelineBar>& Bars() const { return bars_; }
  const TimeHistogram& Histogram() const { return histogram_; }

  // The bar under x, if any.
  std::optional<std::size_t> BarAt(int x) const;
  // A click: the first record of the bar under x, when it has one.
  std::optional<uint32_t> RecordAt(int x) const;
  // A drag from x1 to x2 (either order): the records of the bars it touched, [first, last],
  // when they hold any. For a log out of time order, the records from the first bar's first to
  // the last bar's last one in the file.
  std::optional<std::pair<uint32_t, uint32_t>> RecordsBetween(int x1, int x2) const;
  // The pixels [left, right) of the bars that the records `first` to `last` (the rows in view)
  // fall in, read from their times: nothing when the strip is empty.
  std::optional<std::pair<int, int>> SpanOf(const RecordInstants& instants, uint32_t first,
                                            uint32_t last) const;
  // The tooltip of the bar under x: its span on the local clock and its counts, e.g.
  // "2026-12-08 14:05:00 – 14:10:00\n1,204 records, 56 flagged" ("about 1,204 records" when
  // the histogram is estimated).
  std::string TooltipAt(int x) const;

 private:
  void LayOut();
  std::optional<std::size_t> BucketOfRecord(const RecordInstants& instants, uint32_t index) const;

  TimeHistogram histogram_;
  std::vector<TimelineBar> bars_;
  int width_ = 0;
  int height_ = 0;
  int maxBuckets_ = 1;
};

}  // namespace pelmora
