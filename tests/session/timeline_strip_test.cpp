/*
 * Checks that TimelineStrip turns a log's record times and flags into a row of pixel bars, then
 * maps pixels to records and records to pixels. Rebuild must come first. It takes an
 * OpenLogInstants made after the log is loaded, an optional flag list, and the strip's width and
 * height, and every query reads what it built. The fixture's 630 records crowd the first 300
 * seconds, and every flag falls among them, so the two halves differ in both height and tint.
 */
#include "session/timeline_strip.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/record_instants.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// Ten minutes of records, two a second for the first five and one every ten seconds after.
class TimelineStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<LogRecord> records;
    for (uint32_t i = 0; i < 600; ++i) {
      // i / 2 puts records 2k and 2k+1 on second k, so these 600 records cover seconds 0 to 299.
      records.push_back(MakeRecord(kStart + i / 2, 1, 2, 3, "10.0.0.1", "", "x"));
    }
    for (uint32_t s = 300; s < 600; s += 10) {
      records.push_back(MakeRecord(kStart + s, 1, 2, 3, "10.0.0.1", "", "x"));
    }
    file_.WriteRecords(records);
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
    instants_.emplace(log_);
    // Flags every third record, 0 to 597, all within the busy first 300 seconds.
    for (uint32_t i = 0; i < 600; i += 3) {
      flags_.Merge(std::vector<uint32_t>{i});
    }
  }

  static constexpr uint32_t kStart = 1'700'000'000;
  TempLogFile file_;
  OpenLog log_;
  std::optional<OpenLogInstants> instants_;  // made once the log is loaded: it reads its file
  FlaggedList flags_;
};

TEST_F(TimelineStripTest, BarsFillTheWidthTallestFullHeightFlaggedOverIt) {
  TimelineStrip strip;
  strip.Rebuild(*instants_, &flags_, 300, 48);
  const std::vector<TimelineBar>& bars = strip.Bars();
  ASSERT_FALSE(bars.empty());
  // 300 pixels at no fewer than 3 a bar allow at most 100 bars.
  EXPECT_LE(bars.size(), 100u);  // at least three pixels a bar
  EXPECT_EQ(bars.front().left, 0);
  EXPECT_EQ(bars.back().left + bars.back().width, 300);
  int tallest = 0;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    if (b > 0) {
      // Each bar starts where the one before it ends, so the bars tile the width with no gap or
      // overlap.
      EXPECT_EQ(bars[b].left, bars[b - 1].left + bars[b - 1].width);
    }
    EXPECT_LE(bars[b].flaggedHeight, bars[b].height);
    // The histogram's buckets are indexed like the bars, and a bucket with any record gets at
    // least one pixel however small its share.
    if (strip.Histogram().buckets[b].records > 0) {
      EXPECT_GE(bars[b].height, 1);
    }
    tallest = std::max(tallest, bars[b].height);
  }
  // The fullest bar is scaled to the whole 48-pixel height.
  EXPECT_EQ(tallest, 48);
  // The busy first half stands taller than the quiet second half.
  EXPECT_GT(bars.front().height, bars.back().height);
  EXPECT_GT(bars.front().flaggedHeight, 0);
  EXPECT_EQ(bars.back().flaggedHeight, 0);
}

// One flagged record among hundreds still shows: its bar gets a tint a few pixels high.
TEST_F(TimelineStripTest, AFewFlagsAmongManyRecordsStillShow) {
  FlaggedList one;
  one.Merge(std::vector<uint32_t>{650});  // in the quiet second half
  TimelineStrip strip;
  strip.Rebuild(*instants_, &one, 300, 48);
  int flaggedBars = 0;
  for (const TimelineBar& bar : strip.Bars()) {
    if (bar.flaggedHeight > 0) {
      ++flaggedBars;
      EXPECT_GE(bar.flaggedHeight, TimelineStrip::kMinimumFlaggedHeight);
      EXPECT_GE(bar.height, bar.flaggedHeight);
    }
  }
  EXPECT_EQ(flaggedBars, 1);
}

TEST_F(TimelineStripTest, ClickGoesToABarsFirstRecordAndADragSpansItsBars) {
  TimelineStrip strip;
  strip.Rebuild(*instants_, &flags_, 300, 48);
  EXPECT_EQ(strip.RecordAt(0), 0u);
  EXPECT_FALSE(strip.RecordAt(-1).has_value());
  EXPECT_FALSE(strip.RecordAt(300).has_value());
  // The ends may come in either order: pixel 299 back to pixel 0 spans every record, 0 to 629.
  const auto all = strip.RecordsBetween(299, 0);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(*all, std::make_pair(0u, log_.RecordCount() - 1));
  // A bar's click and its drag agree; every record of the drag lies in the bars dragged over.
  const std::optional<uint32_t> middle = strip.RecordAt(150);
  const auto dragged = strip.RecordsBetween(150, 150);
  ASSERT_TRUE(middle && dragged);
  EXPECT_EQ(dragged->first, *middle);
  const std::size_t bar = *strip.BarAt(150);
  // A bucket's records are consecutive, so a drag over one bar covers exactly its count.
  EXPECT_EQ(dragged->second - dragged->first + 1, strip.Histogram().buckets[bar].records);
}

TEST_F(TimelineStripTest, RowsInViewMarkTheirBarsAndFlagsRecountWithoutARebuild) {
  TimelineStrip strip;
  strip.Rebuild(*instants_, &flags_, 300, 48);
  // Records 0 to 599 are the first 300 of about 590 seconds, so their pixels run from 0 to roughly
  // half of the 300.
  const auto span = strip.SpanOf(*instants_, 0, 599);  // the first five minutes
  ASSERT_TRUE(span.has_value());
  EXPECT_EQ(span->first, 0);
  EXPECT_GT(span->second, 100);
  EXPECT_LT(span->second, 200);

  const uint64_t readBefore = strip.Histogram().timesRead;
  flags_.Clear();
  strip.RecountFlags(*instants_, &flags_);
  // RecountFlags only retints the bars from the new flags and does not read the histogram again.
  EXPECT_EQ(strip.Histogram().timesRead, readBefore);
  for (const TimelineBar& bar : strip.Bars()) {
    EXPECT_EQ(bar.flaggedHeight, 0);
  }
}

TEST_F(TimelineStripTest, TooltipSaysTheSpanAndTheCounts) {
  TimelineStrip strip;
  strip.Rebuild(*instants_, &flags_, 300, 48);
  const std::string tip = strip.TooltipAt(0);
  EXPECT_NE(tip.find(" \u2013 "), std::string::npos) << tip;
  EXPECT_NE(tip.find(" records, "), std::string::npos) << tip;
  EXPECT_NE(tip.find(" flagged"), std::string::npos) << tip;
  // A pixel left of the strip gives no tooltip.
  EXPECT_EQ(strip.TooltipAt(-5), "");
}

TEST(TimelineStripEmpty, AnEmptyLogHasNoBarsAndAnswersNothing) {
  TempLogFile file;
  file.WriteRecords({});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  TimelineStrip strip;
  const OpenLogInstants instants(log);
  // The flag list may be null.
  strip.Rebuild(instants, nullptr, 300, 48);
  EXPECT_TRUE(strip.Bars().empty());
  EXPECT_FALSE(strip.RecordAt(10).has_value());
  EXPECT_FALSE(strip.RecordsBetween(0, 299).has_value());
  EXPECT_FALSE(strip.SpanOf(instants, 0, 0).has_value());
}

}  // namespace
}  // namespace pelmora
