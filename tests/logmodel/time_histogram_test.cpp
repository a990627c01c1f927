#include "logmodel/time_histogram.h"

#include <gtest/gtest.h>

#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

std::vector<LogRecord> RecordsAt(const std::vector<uint32_t>& times) {
  std::vector<LogRecord> records;
  for (const uint32_t time : times) {
    records.push_back(MakeRecord(time, 1, 2, 3, "10.0.0.1", "id", "x"));
  }
  return records;
}

// The histogram's buckets as one pass over the times counts them, on the histogram's own grid.
void ExpectCountedAsByReading(const TimeHistogram& histogram, const std::vector<uint32_t>& times,
                              int64_t timeBase, const FlaggedList& flags) {
  ASSERT_FALSE(histogram.buckets.empty());
  ASSERT_GT(histogram.bucketSeconds, 0);
  std::vector<TimeBucket> expected = histogram.buckets;
  for (std::size_t b = 0; b < expected.size(); ++b) {
    EXPECT_EQ(expected[b].start,
              expected[0].start + static_cast<int64_t>(b) * histogram.bucketSeconds);
    expected[b].records = 0;
    expected[b].flagged = 0;
  }
  for (uint32_t index = 0; index < times.size(); ++index) {
    const int64_t offset = static_cast<int64_t>(times[index]) - timeBase - expected[0].start;
    ASSERT_GE(offset, 0) << index;
    const auto slot = static_cast<std::size_t>(offset / histogram.bucketSeconds);
    ASSERT_LT(slot, expected.size()) << index;
    if (expected[slot].records == 0) {
      expected[slot].firstRecord = index;
    }
    ++expected[slot].records;
    expected[slot].flagged += flags.Contains(index) ? 1 : 0;
  }
  for (std::size_t b = 0; b < expected.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(histogram.buckets[b].records, expected[b].records);
    EXPECT_EQ(histogram.buckets[b].flagged, expected[b].flagged);
    if (expected[b].records > 0) {
      EXPECT_EQ(histogram.buckets[b].firstRecord, expected[b].firstRecord);
    }
  }
}

struct Loaded {
  TempLogFile file;
  OpenLog log;
};

void Load(Loaded& loaded, const std::vector<uint32_t>& times) {
  loaded.file.WriteRecords(RecordsAt(times));
  ASSERT_TRUE(loaded.log.LoadRecords(loaded.file.path().c_str()));
}

// A log in time order, with runs of equal times and a long silence: the searched bars equal the
// counted ones, flagged included, after reading a small part of the times.
TEST(TimeHistogram, ALogInTimeOrderIsSearchedNotRead) {
  std::vector<uint32_t> times;
  for (uint32_t i = 0; i < 6000; ++i) {
    times.push_back(1'700'000'000 + i / 4 + (i >= 3000 ? 5000 : 0));
  }
  FlaggedList flags;
  for (uint32_t i = 0; i < times.size(); i += 7) {
    flags.Merge(std::vector<uint32_t>{i});
  }
  Loaded loaded;
  Load(loaded, times);
  const TimeHistogram histogram = BuildTimeHistogram(loaded.log, &flags, 40, {});
  EXPECT_FALSE(histogram.readEveryRecord);
  EXPECT_LE(histogram.buckets.size(), 40u);
  EXPECT_LT(histogram.timesRead, times.size() / 10);
  ExpectCountedAsByReading(histogram, times, loaded.log.TimeBase(), flags);
  uint64_t total = 0;
  for (const TimeBucket& bucket : histogram.buckets) {
    total += bucket.records;
  }
  EXPECT_EQ(total, times.size());
}

TEST(TimeHistogram, ALogOutOfOrderIsReadAndCountedByTime) {
  std::vector<uint32_t> times;
  for (uint32_t i = 0; i < 3000; ++i) {
    // Forward mostly, with a clock set back by an hour in the middle.
    times.push_back(1'700'000'000 + i * 3 - (i >= 1500 ? 3600 : 0));
  }
  FlaggedList flags;
  flags.Merge(std::vector<uint32_t>{0, 1499, 1500, 2999});
  Loaded loaded;
  Load(loaded, times);
  int progressCalls = 0;
  const TimeHistogram histogram =
      BuildTimeHistogram(loaded.log, &flags, 50, [&progressCalls](uint64_t, uint64_t) {
        ++progressCalls;
        return true;
      });
  EXPECT_TRUE(histogram.readEveryRecord);
  EXPECT_GT(progressCalls, 0);
  ExpectCountedAsByReading(histogram, times, loaded.log.TimeBase(), flags);

  const TimeHistogram cancelled =
      BuildTimeHistogram(loaded.log, &flags, 50, [](uint64_t, uint64_t) { return false; });
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_TRUE(cancelled.buckets.empty());
}

// A large log out of order (here 3 Mi records, mostly a hole of zero times between its first and
// last record) is not read in full at every window change: evenly spread runs of it are, and their
// counts scaled up stay close to the exact ones, the first and last records findable by a click.
TEST(TimeHistogram, ALargeLogOutOfOrderIsCountedFromSamples) {
  constexpr uint32_t kCount = 3u << 20;
  TempLogFile file;
  file.WriteRecords(RecordsAt({100}));
  file.Resize(uint64_t{kCount - 1} * sizeof(LogRecord));
  file.AppendRecords(RecordsAt({200}));
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  ASSERT_EQ(log.RecordCount(), kCount);
  // The middle third flagged.
  std::vector<uint32_t> middle;
  for (uint32_t i = kCount / 3; i < 2 * (kCount / 3); ++i) {
    middle.push_back(i);
  }
  FlaggedList flags;
  flags.Merge(middle);

  const TimeHistogram histogram = BuildTimeHistogram(log, &flags, 100, {});
  EXPECT_TRUE(histogram.readEveryRecord);
  EXPECT_TRUE(histogram.estimated);
  // Two passes over the 262,144 sampled records, and the few reads that found the log out of
  // order.
  EXPECT_LE(histogram.timesRead, (uint64_t{2} << 18) + 64);
  ASSERT_FALSE(histogram.buckets.empty());
  uint64_t records = 0;
  uint64_t flagged = 0;
  for (const TimeBucket& bucket : histogram.buckets) {
    records += bucket.records;
    flagged += bucket.flagged;
    EXPECT_LE(bucket.flagged, bucket.records);
  }
  EXPECT_NEAR(static_cast<double>(records), kCount, kCount / 100.0);
  EXPECT_NEAR(static_cast<double>(flagged), kCount / 3.0, kCount / 50.0);
  const auto firstSlot = static_cast<std::size_t>(
      (100 - log.TimeBase() - histogram.buckets[0].start) / histogram.bucketSeconds);
  const TimeBucket& first = histogram.buckets[firstSlot];
  EXPECT_EQ(first.firstRecord, 0u);
  EXPECT_EQ(histogram.buckets.back().firstRecord, kCount - 1);
}

TEST(TimeHistogram, EmptyAndOneRecordLogs) {
  Loaded empty;
  Load(empty, {});
  EXPECT_TRUE(BuildTimeHistogram(empty.log, nullptr, 100, {}).buckets.empty());

  Loaded one;
  Load(one, {1'700'000'123});
  const TimeHistogram histogram = BuildTimeHistogram(one.log, nullptr, 100, {});
  ASSERT_EQ(histogram.buckets.size(), 1u);
  EXPECT_EQ(histogram.bucketSeconds, 1);
  EXPECT_EQ(histogram.buckets[0].records, 1u);
  EXPECT_EQ(histogram.buckets[0].flagged, 0u);
}

TEST(TimeHistogram, BucketWidthsAreRoundAndFitTheBars) {
  EXPECT_EQ(BucketWidthFor(0, 1), 1);
  EXPECT_EQ(BucketWidthFor(59, 60), 1);
  EXPECT_EQ(BucketWidthFor(60, 60), 2);
  EXPECT_EQ(BucketWidthFor(3600, 100), 60);
  EXPECT_EQ(BucketWidthFor(365 * 86400, 500), 86400);
  EXPECT_EQ(BucketWidthFor(365 * 86400, 100), 604800);
  // Past a week per bar: whole weeks, still no more bars than asked for.
  const int64_t tenYears = 3650LL * 86400;
  const int64_t width = BucketWidthFor(tenYears, 50);
  EXPECT_EQ(width % 604800, 0);
  EXPECT_LE(tenYears / width + 1, 50);
}

}  // namespace
}  // namespace pelmora
