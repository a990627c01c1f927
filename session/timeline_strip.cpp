/*
 * Turns a time histogram of the log's records into pixel bars for the timeline strip and maps
 * strip pixels back to records. Rebuild makes the histogram for the current width and lays out
 * bars; RecountFlags refreshes only the flagged counts when the buckets can be kept; LayOut makes
 * one bar per bucket in the same order. BarAt, RecordAt, RecordsBetween, SpanOf and TooltipAt rely
 * on that index match between bars_ and histogram_.buckets.
 */
#include "session/timeline_strip.h"

#include <algorithm>
#include <cstdio>

#include "logmodel/flagged_list.h"
#include "logmodel/local_date_time.h"
#include "logmodel/record_instants.h"
#include "session/number_text.h"

namespace pelmora {

namespace {

std::string DateTimeText(int64_t instant, bool withDate) {
  LocalDateTime moment;
  if (!LocalDateTimeOf(instant, moment)) {
    return "--";
  }
  char text[32];
  if (withDate) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", moment.year, moment.month,
                  moment.day, moment.hour, moment.minute, moment.second);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", moment.hour, moment.minute, moment.second);
  }
  return text;
}

// Heights share the tallest bucket's scale; 3 of 1,000 records at height 40 gives 0 by integer
// division, raised to 1.
int Scaled(uint64_t value, uint64_t largest, int height) {
  if (value == 0 || largest == 0) {
    return 0;
  }
  // One pixel at least: a bucket with a record never looks empty.
  return std::max(1, static_cast<int>(value * static_cast<uint64_t>(height) / largest));
}

}  // namespace

int TimelineStrip::HeightAt(int dpi) {
  constexpr int kDesignDpi = 96;
  // Scales kHeight by dpi/96 rounded to nearest and never below kHeight, so 144 dpi gives 1.5
  // times kHeight.
  return std::max(kHeight, (kHeight * dpi + kDesignDpi / 2) / kDesignDpi);
}

void TimelineStrip::Rebuild(const RecordInstants& instants, const FlaggedList* flags, int width,
                            int height, const ScanProgress& progress) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // One bucket per kMinimumBarWidth pixels, and at least one even at zero width.
  maxBuckets_ = std::max(1, width_ / kMinimumBarWidth);
  histogram_ = BuildTimeHistogram(instants, flags, static_cast<uint32_t>(maxBuckets_), progress);
  LayOut();
}

void TimelineStrip::RecountFlags(const RecordInstants& instants, const FlaggedList* flags) {
  // With readEveryRecord a bucket's records are not one run starting at firstRecord, so flags
  // cannot be counted by rank and the histogram is built again.
  if (histogram_.readEveryRecord || histogram_.buckets.empty()) {
    Rebuild(instants, flags, width_, height_);
    return;
  }
  const uint32_t count = instants.Count();
  for (TimeBucket& bucket : histogram_.buckets) {
    if (flags == nullptr || bucket.records == 0) {
      bucket.flagged = 0;
      continue;
    }
    const uint32_t end = bucket.firstRecord + bucket.records;
    // The flags in [firstRecord, end) are the difference of two ranks, with the total count
    // standing in at or past the last record; ranks 10 and 14 give 4 flagged.
    bucket.flagged =
        (end >= count ? flags->Count() : flags->Rank(end)) - flags->Rank(bucket.firstRecord);
  }
  LayOut();
}

void TimelineStrip::LayOut() {
  bars_.clear();
  const std::size_t buckets = histogram_.buckets.size();
  if (buckets == 0 || width_ == 0) {
    return;
  }
  uint64_t largest = 0;
  for (const TimeBucket& bucket : histogram_.buckets) {
    largest = std::max<uint64_t>(largest, bucket.records);
  }
  // Bars share the width evenly; the first ones take the pixels left over.
  for (std::size_t b = 0; b < buckets; ++b) {
    TimelineBar bar;
    // Edges are b * width / buckets in 64 bits, so 10 pixels over 3 buckets gives edges 0, 3, 6,
    // 10 and widths 3, 3, 4.
    bar.left = static_cast<int>(static_cast<int64_t>(b) * width_ / static_cast<int64_t>(buckets));
    const int right =
        static_cast<int>(static_cast<int64_t>(b + 1) * width_ / static_cast<int64_t>(buckets));
    bar.width = right - bar.left;
    bar.height = Scaled(histogram_.buckets[b].records, largest, height_);
    // Flagged heights are scaled against the largest record count, not the largest flag count, so
    // both share one scale.
    bar.flaggedHeight = Scaled(histogram_.buckets[b].flagged, largest, height_);
    // A few flags among many records would be a pixel of tint nobody sees: a bar with flags shows
    // at least kMinimumFlaggedHeight of them, and grows to hold them.
    if (histogram_.buckets[b].flagged > 0) {
      bar.flaggedHeight = std::max(bar.flaggedHeight, std::min(kMinimumFlaggedHeight, height_));
      bar.height = std::max(bar.height, bar.flaggedHeight);
    }
    bars_.push_back(bar);
  }
}

std::optional<std::size_t> TimelineStrip::BarAt(int x) const {
  if (bars_.empty() || x < 0 || x >= width_) {
    return std::nullopt;
  }
  const auto b = static_cast<std::size_t>(static_cast<int64_t>(x) *
                                          static_cast<int64_t>(bars_.size()) / width_);
  // The integer layout may put x one bar further or back.
  std::size_t found = std::min(b, bars_.size() - 1);
  // b estimates the bar by proportion; the two loops step to the last bar whose left edge is at or
  // before x.
  while (found > 0 && x < bars_[found].left) {
    --found;
  }
  while (found + 1 < bars_.size() && x >= bars_[found + 1].left) {
    ++found;
  }
  return found;
}

std::optional<uint32_t> TimelineStrip::RecordAt(int x) const {
  const std::optional<std::size_t> bar = BarAt(x);
  if (!bar || histogram_.buckets[*bar].records == 0) {
    return std::nullopt;
  }
  return histogram_.buckets[*bar].firstRecord;
}

std::optional<std::pair<uint32_t, uint32_t>> TimelineStrip::RecordsBetween(int x1, int x2) const {
  const std::optional<std::size_t> a =
      BarAt(std::clamp(std::min(x1, x2), 0, std::max(width_ - 1, 0)));
  const std::optional<std::size_t> b =
      BarAt(std::clamp(std::max(x1, x2), 0, std::max(width_ - 1, 0)));
  if (!a || !b) {
    return std::nullopt;
  }
  std::optional<uint32_t> first;
  std::optional<uint32_t> last;
  for (std::size_t i = *a; i <= *b; ++i) {
    const TimeBucket& bucket = histogram_.buckets[i];
    if (bucket.records == 0) {
      continue;
    }
    if (!first) {
      first = bucket.firstRecord;
    }
    // With readEveryRecord a bucket's records do not run on from firstRecord, so only first
    // records are compared; otherwise the range ends at the last record of the last non-empty
    // bucket.
    last = histogram_.readEveryRecord ? std::max(last.value_or(0), bucket.firstRecord)
                                      : bucket.firstRecord + bucket.records - 1;
  }
  if (!first) {
    return std::nullopt;
  }
  return std::make_pair(std::min(*first, *last), std::max(*first, *last));
}

std::optional<std::size_t> TimelineStrip::BucketOfRecord(const RecordInstants& instants,
                                                         uint32_t index) const {
  if (histogram_.buckets.empty() || index >= instants.Count()) {
    return std::nullopt;
  }
  const int64_t offset = instants.InstantAt(index) - histogram_.buckets.front().start;
  // A record before the first bucket falls into it, and one past the last bucket into the last, by
  // clamping.
  const int64_t slot = offset < 0 ? 0 : offset / histogram_.bucketSeconds;
  return static_cast<std::size_t>(
      std::min<int64_t>(slot, static_cast<int64_t>(histogram_.buckets.size()) - 1));
}

std::optional<std::pair<int, int>> TimelineStrip::SpanOf(const RecordInstants& instants,
                                                         uint32_t first, uint32_t last) const {
  const std::optional<std::size_t> a = BucketOfRecord(instants, first);
  const std::optional<std::size_t> b = BucketOfRecord(instants, last);
  if (!a || !b || bars_.empty()) {
    return std::nullopt;
  }
  const TimelineBar& left = bars_[std::min(*a, *b)];
  const TimelineBar& right = bars_[std::max(*a, *b)];
  // The span runs from the left edge of the earlier bucket's bar to the right edge of the later
  // one, whichever of first and last comes first in time.
  return std::make_pair(left.left, right.left + right.width);
}

std::string TimelineStrip::TooltipAt(int x) const {
  const std::optional<std::size_t> bar = BarAt(x);
  if (!bar) {
    return {};
  }
  const TimeBucket& bucket = histogram_.buckets[*bar];
  const int64_t end = bucket.start + histogram_.bucketSeconds;
  // The end's date is said only when it is another day's.
  const std::string endText = DateTimeText(end, histogram_.bucketSeconds >= 86400);
  // Counts scaled up from samples of a large log out of order are said to be near, not exact.
  const std::string about = histogram_.estimated ? "about " : "";
  std::string text = DateTimeText(bucket.start, true) + " \u2013 " + endText + "\n" + about +
                     GroupedNumber(bucket.records) + (bucket.records == 1 ? " record" : " records");
  if (bucket.flagged > 0) {
    text += ", " + about + GroupedNumber(bucket.flagged) + " flagged";
  }
  return text;
}

}  // namespace pelmora
