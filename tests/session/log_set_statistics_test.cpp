// The timeline strip and Top Values over several logs: one clock for the logs of two servers and
// the next day's log, the flagged counts by position, and values counted across every log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/top_value_field_index.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using test::TopValueFieldIndex;

constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr uint32_t kStart = 1'700'000'000;

// `count` records `step` seconds apart from `start`: event 7 every fifth one, IP 10.0.<log>.<i %
// 3>, the Description's first word Greek every fourth record of `greek` logs.
std::vector<LogRecord> Records(uint32_t start, uint32_t count, uint32_t step, int log, bool greek) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string ip = "10.0." + std::to_string(log % 2) + "." + std::to_string(i % 3);
    const char* text = greek && i % 4 == 0 ? "Σύνδεση από πελάτη" : "connect ok";
    records.push_back(MakeRecord(start + step * i, log, 2, i % 5 == 0 ? 7 : 1, ip, "", text));
  }
  return records;
}

// Two servers' logs that overlap (one every second, one every three from a minute later) and the
// next log of the first, which starts after both end; only the first two hold Greek text.
class LogSetStatisticsTest : public testing::Test {
 protected:
  void SetUp() override {
    first_.WriteRecords(Records(kStart, 600, 1, 1, true));
    second_.WriteRecords(Records(kStart + 60, 200, 3, 2, true));
    next_.WriteRecords(Records(kStart + 900, 300, 1, 3, false));
    ASSERT_FALSE(window_.OpenLogs({first_.path(), second_.path(), next_.path()}).refused);
    ASSERT_EQ(window_.Session().RowCount(), 1100u);
    ASSERT_TRUE(window_.ResizeTimeline(600, TimelineStrip::kHeight).timelineChanged);
  }

  // The instant of the record at `position`, from its own log opened alone.
  int64_t InstantAt(uint32_t position) const {
    const auto place = window_.Session().Logs().PlaceOf(position).value();
    const OpenLog& log = window_.Session().Logs().LogAt(place.log);
    LogRecord record;
    EXPECT_TRUE(log.CopyRecord(place.record, record));
    return static_cast<int64_t>(record.time) - log.TimeBase();
  }

  const TimeHistogram& Histogram() const { return window_.Timeline().Histogram(); }
  const std::vector<TimelineBar>& Bars() const { return window_.Timeline().Bars(); }
  int Middle(std::size_t bar) const { return Bars()[bar].left + Bars()[bar].width / 2; }

  TempLogFile first_{"mail-1.pmlog"};
  TempLogFile second_{"Günlük-2.pmlog"};
  TempLogFile next_{"Журнал-3.pmlog"};
  WindowSession window_;
};

TEST_F(LogSetStatisticsTest, TheStripCountsEveryLogOnOneClockWithItsFlags) {
  ASSERT_FALSE(window_.Flag(kEventId, "7", {}).refused);
  const TimeHistogram& histogram = Histogram();
  ASSERT_FALSE(histogram.buckets.empty());
  EXPECT_FALSE(histogram.readEveryRecord);  // the set is in time order: searched, not read
  EXPECT_LT(histogram.timesRead, 1100u);
  EXPECT_EQ(Bars().size(), histogram.buckets.size());

  // Every position counted in the bucket its instant falls in, flagged ones too.
  std::vector<uint32_t> records(histogram.buckets.size());
  std::vector<uint32_t> flagged(histogram.buckets.size());
  std::vector<int64_t> firstOf(histogram.buckets.size(), -1);
  const int64_t origin = histogram.buckets.front().start;
  for (uint32_t position = 0; position < 1100; ++position) {
    const int64_t offset = InstantAt(position) - origin;
    ASSERT_GE(offset, 0);
    const auto slot = static_cast<std::size_t>(offset / histogram.bucketSeconds);
    ASSERT_LT(slot, records.size());
    firstOf[slot] = firstOf[slot] < 0 ? position : firstOf[slot];
    ++records[slot];
    flagged[slot] += window_.Session().Flags().Contains(position) ? 1 : 0;
  }
  for (std::size_t b = 0; b < records.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(histogram.buckets[b].records, records[b]);
    EXPECT_EQ(histogram.buckets[b].flagged, flagged[b]);
    if (records[b] > 0) {
      EXPECT_EQ(histogram.buckets[b].firstRecord, firstOf[b]);
    }
  }

  // A click on the last bar goes to the last log's records; the rows in view mark their bars.
  const WindowUpdate clicked = window_.TimelineClicked(Middle(Bars().size() - 1));
  ASSERT_TRUE(clicked.rowToShow);
  EXPECT_EQ(window_.Session().Logs().PlaceOf(*clicked.rowToShow)->log, 2u);
  const auto early = window_.TimelineSpanOfRows(0, 9);
  const auto late = window_.TimelineSpanOfRows(1090, 1099);
  ASSERT_TRUE(early && late);
  EXPECT_EQ(early->first, Bars().front().left);
  EXPECT_EQ(late->second, Bars().back().left + Bars().back().width);
}

TEST_F(LogSetStatisticsTest, TopValuesAddUpEveryLogsCountsInEveryChoiceOfRecords) {
  const std::size_t ip = TopValueFieldIndex(StatisticKey::kIpAddress);
  ASSERT_TRUE(window_.CountTopValues(ip, TopValueRecords::kAll, {}).topValuesChanged);
  std::map<std::string, uint64_t> counts;
  for (const TopValueRow& row : window_.TopValues().Rows()) {
    counts[row.value] = row.count;
  }
  // 10.0.1.x: the first and the next log (600 + 300 records); 10.0.0.x: the second (200).
  EXPECT_EQ(counts, (std::map<std::string, uint64_t>{{"10.0.0.0", 67},
                                                     {"10.0.0.1", 67},
                                                     {"10.0.0.2", 66},
                                                     {"10.0.1.0", 300},
                                                     {"10.0.1.1", 300},
                                                     {"10.0.1.2", 300}}));

  // The flagged records of every log: 120 + 40 + 60, numbered by their positions in the list.
  ASSERT_FALSE(window_.Flag(kEventId, "7", {}).refused);
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kFlagged, {}).refused);
  EXPECT_EQ(window_.TopValues().Summary(), "6 values in 220 records");

  // The selected rows: the last 300, all of the next log's.
  window_.Session().Selection().Replace({RowRange{800, 1099}}, 800, 800);
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kSelected, {}).refused);
  EXPECT_EQ(window_.TopValues().Summary(), "3 values in 300 records");

  // The Greek first word of two logs, while the third reads as plain ASCII, is one value.
  const std::size_t word = TopValueFieldIndex(StatisticKey::kFirstWord);
  ASSERT_FALSE(window_.CountTopValues(word, TopValueRecords::kAll, {}).refused);
  std::size_t greekRow = window_.TopValues().Rows().size();
  for (std::size_t i = 0; i < window_.TopValues().Rows().size(); ++i) {
    if (window_.TopValues().Rows()[i].value == "Σύνδεση") {
      greekRow = i;
    }
  }
  ASSERT_LT(greekRow, window_.TopValues().Rows().size());
  EXPECT_EQ(window_.TopValues().Rows()[greekRow].count, 150u + 50u);

  // A double-click flags exactly the records counted, in every log.
  ASSERT_FALSE(window_.ClearFlags().refused);
  ASSERT_FALSE(window_.TopValueDoubleClicked(greekRow, FlagOperation::kFlag, {}).refused);
  EXPECT_EQ(window_.Session().Flags().Count(), 200u);
}

}  // namespace
}  // namespace pelmora
