// The timeline strip's and Top Values' commands of the window: what a click, a drag and a
// double-click select or flag, in the full list and the flagged-only view.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "logmodel/flag_search.h"
#include "logmodel/log_file_support.h"
#include "session/flag_rank.h"
#include "session/top_value_field_index.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using test::TopValueFieldIndex;

constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr uint32_t kStart = 1'700'000'000;
constexpr uint32_t kRecords = 600;

// Ten minutes, a record a second. Event 7 every fifth record; IP 10.0.0.<i % 3>; the
// Description starts with a Greek word for every fourth record.
std::vector<LogRecord> SampleRecords() {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < kRecords; ++i) {
    const std::string ip = "10.0.0." + std::to_string(i % 3);
    const char* text = i % 4 == 0 ? "Σύνδεση από πελάτη" : "connect ok";
    records.push_back(MakeRecord(kStart + i, 1, 2, i % 5 == 0 ? 7 : 1, ip, "", text));
  }
  return records;
}

class WindowSessionStatsTest : public testing::Test {
 protected:
  void SetUp() override {
    sample_.WriteRecords(SampleRecords());
    ASSERT_FALSE(window_.Open(sample_.path()).refused);
    ASSERT_TRUE(window_.ResizeTimeline(300, TimelineStrip::kHeight).timelineChanged);
    ASSERT_GT(Bars().size(), 10u);
  }

  const std::vector<TimelineBar>& Bars() const { return window_.Timeline().Bars(); }
  const TimeBucket& Bucket(std::size_t bar) const {
    return window_.Timeline().Histogram().buckets[bar];
  }
  int Middle(std::size_t bar) const { return Bars()[bar].left + Bars()[bar].width / 2; }
  int FlaggedHeights() const {
    int sum = 0;
    for (const TimelineBar& bar : Bars()) {
      sum += bar.flaggedHeight;
    }
    return sum;
  }
  const RowSelection& Selected() const { return window_.Session().Selection().Selection(); }

  TempLogFile sample_{"stats.pmlog"};
  WindowSession window_;
};

TEST_F(WindowSessionStatsTest, AClickGoesToTheBarsFirstRecordAsGoToAndTurnsFollowOff) {
  ASSERT_FALSE(window_.SetFollow(true).refused);
  const std::size_t bar = 4;
  const uint32_t record = Bucket(bar).firstRecord;
  const WindowUpdate clicked = window_.TimelineClicked(Middle(bar));
  EXPECT_EQ(clicked.rowToShow, record);
  EXPECT_EQ(clicked.focus, FocusTarget::kList);
  EXPECT_EQ(clicked.followChecked, false);
  EXPECT_FALSE(window_.Session().Follow().On());
  EXPECT_EQ(window_.Session().Selection().FocusRow(), record);
  EXPECT_EQ(Selected().RowCount(), 1u);
  // The status bar says what Go to would have said for that record.
  WindowSession other;
  ASSERT_FALSE(other.Open(sample_.path()).refused);
  EXPECT_EQ(clicked.result, other.GoTo("#" + std::to_string(record), {}).result);

  // In the flagged-only view the row is the first flagged record at or after the bar's.
  ASSERT_FALSE(window_.Flag(kEventId, "7", {}).refused);
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  const std::size_t later = 7;
  const uint32_t laterRecord = Bucket(later).firstRecord;
  const WindowUpdate inFlagged = window_.TimelineClicked(Middle(later));
  const uint32_t row = FirstFlaggedAtOrAfter(window_.Session().Flags(), laterRecord);
  EXPECT_EQ(inFlagged.rowToShow, row);
  EXPECT_EQ(window_.Session().Rows().RecordAt(row), (laterRecord + 4) / 5 * 5);

  // Past the bars nothing happens.
  const WindowUpdate outside = window_.TimelineClicked(10'000);
  EXPECT_FALSE(outside.rowToShow);
  EXPECT_FALSE(outside.result);
}

TEST_F(WindowSessionStatsTest, ADragSelectsTheRecordsOfItsBarsInBothViews) {
  ASSERT_FALSE(window_.SetFollow(true).refused);
  const std::size_t from = 2;
  const std::size_t to = 5;
  const uint32_t first = Bucket(from).firstRecord;
  const uint32_t end = Bucket(to + 1).firstRecord;
  // Either direction of the drag.
  const WindowUpdate dragged = window_.TimelineDragged(Middle(to), Middle(from));
  EXPECT_TRUE(dragged.selectionChanged);
  EXPECT_EQ(dragged.followChecked, false);
  EXPECT_FALSE(window_.Session().Follow().On());
  ASSERT_EQ(Selected().Ranges().size(), 1u);
  EXPECT_EQ(Selected().Ranges()[0], (RowRange{first, end - 1}));
  // Copy and Export act on them.
  EXPECT_EQ(ExportChoiceSize(window_.Session(), ExportChoice::kSelectedRows), end - first);

  ASSERT_FALSE(window_.Flag(kEventId, "7", {}).refused);
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  ASSERT_FALSE(window_.TimelineDragged(Middle(from), Middle(to)).refused);
  uint64_t flaggedAmong = 0;
  for (uint32_t record = first; record < end; ++record) {
    flaggedAmong += record % 5 == 0 ? 1 : 0;
  }
  EXPECT_EQ(Selected().RowCount(), flaggedAmong);
  EXPECT_EQ(ExportChoiceSize(window_.Session(), ExportChoice::kSelectedRows), flaggedAmong);
  const int64_t firstRow = Selected().NextAfter(-1);
  ASSERT_GE(firstRow, 0);
  EXPECT_EQ(window_.Session().Rows().RecordAt(static_cast<uint32_t>(firstRow)),
            (first + 4) / 5 * 5);
}

TEST_F(WindowSessionStatsTest, FlaggedHeightsFollowFlagAndUndoAndTheSpanFollowsTheRows) {
  EXPECT_EQ(FlaggedHeights(), 0);
  const WindowUpdate flagged = window_.Flag(kEventId, "7", {});
  EXPECT_TRUE(flagged.timelineChanged);
  const int afterFlag = FlaggedHeights();
  EXPECT_GT(afterFlag, 0);
  for (const TimelineBar& bar : Bars()) {
    EXPECT_LE(bar.flaggedHeight, bar.height);
  }
  ASSERT_FALSE(window_.InvertFlags().refused);
  EXPECT_GT(FlaggedHeights(), afterFlag);
  EXPECT_TRUE(window_.Undo().timelineChanged);
  EXPECT_EQ(FlaggedHeights(), afterFlag);
  ASSERT_FALSE(window_.Undo().refused);
  EXPECT_EQ(FlaggedHeights(), 0);

  // The rows in view mark the bars their records fall in, whichever view shows them.
  const auto early = window_.TimelineSpanOfRows(0, 9);
  const auto late = window_.TimelineSpanOfRows(kRecords - 10, kRecords - 1);
  ASSERT_TRUE(early && late);
  EXPECT_EQ(early->first, Bars().front().left);
  EXPECT_LT(early->second, late->first);
  EXPECT_FALSE(window_.TimelineSpanOfRows(5, 2));
}

TEST_F(WindowSessionStatsTest, ALogThatGrowsRedrawsItsBarsAtMostOnceASecond) {
  const auto counted = [this] {
    uint64_t records = 0;
    for (const TimeBucket& bucket : window_.Timeline().Histogram().buckets) {
      records += bucket.records;
    }
    return records;
  };
  ASSERT_EQ(counted(), kRecords);
  std::vector<LogRecord> more;
  for (uint32_t i = 0; i < 60; ++i) {
    more.push_back(MakeRecord(kStart + kRecords + i, 1, 2, 1, "10.0.0.9", "", "later"));
  }
  sample_.AppendRecords(more);
  // The strip was drawn a moment ago: this look leaves it, and says Top Values is out of date.
  const WindowUpdate grown = window_.LiveLook();
  ASSERT_EQ(grown.rows, RowsChange::kRearranged);
  EXPECT_TRUE(grown.topValuesStale);
  EXPECT_EQ(counted(), kRecords);
  // A look a second later draws what the first one left.
  std::this_thread::sleep_for(kLiveLookInterval + std::chrono::milliseconds(50));
  const WindowUpdate later = window_.LiveLook();
  EXPECT_TRUE(later.timelineChanged);
  EXPECT_EQ(counted(), kRecords + 60);
  // And nothing more once it is drawn.
  std::this_thread::sleep_for(kLiveLookInterval + std::chrono::milliseconds(50));
  EXPECT_FALSE(window_.LiveLook().timelineChanged);
}

TEST_F(WindowSessionStatsTest, TopValuesCountFlaggedAllOrSelectedRecords) {
  const std::size_t ip = TopValueFieldIndex(StatisticKey::kIpAddress);
  EXPECT_EQ(window_.DefaultTopValueRecords(), TopValueRecords::kAll);
  EXPECT_TRUE(window_.CountTopValues(ip, TopValueRecords::kAll, {}).topValuesChanged);
  ASSERT_EQ(window_.TopValues().Rows().size(), 3u);
  EXPECT_EQ(window_.TopValues().Rows()[0].count, kRecords / 3);
  EXPECT_EQ(window_.TopValues().Summary(), "3 values in 600 records");

  ASSERT_FALSE(window_.Flag(kEventId, "7", {}).refused);  // 0, 5, 10, ...: 120 records
  EXPECT_EQ(window_.DefaultTopValueRecords(), TopValueRecords::kFlagged);
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kFlagged, {}).refused);
  EXPECT_EQ(window_.TopValues().Summary(), "3 values in 120 records");
  EXPECT_EQ(window_.TopValues().Rows()[0].count, 40u);

  // Rows 0 to 3 selected: IPs .0, .1, .2, .0; the first words Greek, English, English, English.
  ASSERT_FALSE(window_.TimelineDragged(Middle(0), Middle(0)).refused);
  const uint64_t selected = Selected().RowCount();
  ASSERT_GT(selected, 0u);
  const std::size_t word = TopValueFieldIndex(StatisticKey::kFirstWord);
  ASSERT_FALSE(window_.CountTopValues(word, TopValueRecords::kSelected, {}).refused);
  uint64_t total = 0;
  bool greek = false;
  for (const TopValueRow& row : window_.TopValues().Rows()) {
    total += row.count;
    greek = greek || row.value == "Σύνδεση";
  }
  EXPECT_EQ(total, selected);
  EXPECT_TRUE(greek);

  // Out of the field box's range: nothing counted, the table stays.
  EXPECT_FALSE(window_.CountTopValues(99, TopValueRecords::kAll, {}).topValuesChanged);

  // A table of the flagged records is counted again after every flag command; one of all the
  // records is not.
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kFlagged, {}).refused);
  EXPECT_TRUE(window_.Flag(kEventId, "8", {}).topValuesStale);
  EXPECT_TRUE(window_.Undo().topValuesStale);
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kAll, {}).refused);
  EXPECT_FALSE(window_.Flag(kEventId, "8", {}).topValuesStale);
}

TEST_F(WindowSessionStatsTest, ADoubleClickFlagsWhatTheCommandLineFlagsAndCtrlUnflags) {
  const std::size_t word = TopValueFieldIndex(StatisticKey::kFirstWord);
  ASSERT_FALSE(window_.CountTopValues(word, TopValueRecords::kAll, {}).refused);
  std::size_t greekRow = window_.TopValues().Rows().size();
  for (std::size_t i = 0; i < window_.TopValues().Rows().size(); ++i) {
    if (window_.TopValues().Rows()[i].value == "Σύνδεση") {
      greekRow = i;
    }
  }
  ASSERT_LT(greekRow, window_.TopValues().Rows().size());
  const WindowUpdate flagged = window_.TopValueDoubleClicked(greekRow, FlagOperation::kFlag, {});
  EXPECT_TRUE(flagged.timelineChanged);
  EXPECT_TRUE(flagged.marksChanged);
  ASSERT_TRUE(flagged.result);

  const FlagStep step = window_.TopValues().StepFor(greekRow, false).value();
  const OpenLog& log = window_.Session().Log();
  const auto expected = FlagSearch(log, MakeFlagQuery(step.field, step.text, log.Encoding()));
  ASSERT_TRUE(expected);
  EXPECT_EQ(expected->size(), kRecords / 4);
  std::vector<uint32_t> actual;
  window_.Session().Flags().ForEach([&actual](uint32_t record) {
    actual.push_back(record);
    return true;
  });
  EXPECT_EQ(actual, *expected);
  EXPECT_GT(FlaggedHeights(), 0);

  // Ctrl+double-click: the same records lose their flag; Undo brings them back.
  ASSERT_FALSE(window_.TopValueDoubleClicked(greekRow, FlagOperation::kUnflag, {}).refused);
  EXPECT_EQ(window_.Session().Flags().Count(), 0u);
  EXPECT_EQ(FlaggedHeights(), 0);
  ASSERT_FALSE(window_.Undo().refused);
  EXPECT_EQ(window_.Session().Flags().Count(), kRecords / 4);

  // A row that is not there does nothing.
  EXPECT_FALSE(window_.TopValueDoubleClicked(1000, FlagOperation::kFlag, {}).result);
}

TEST_F(WindowSessionStatsTest, WhileALongCommandRunsTheStripAndTopValuesAreRefused) {
  const std::size_t ip = TopValueFieldIndex(StatisticKey::kIpAddress);
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kAll, {}).refused);
  bool asked = false;
  std::vector<bool> refused;
  const auto progress = [&](uint64_t) {
    if (!asked) {
      asked = true;
      refused.push_back(window_.TimelineClicked(Middle(3)).refused);
      refused.push_back(window_.TimelineDragged(Middle(1), Middle(3)).refused);
      refused.push_back(window_.CountTopValues(ip, TopValueRecords::kAll, {}).refused);
      refused.push_back(window_.TopValueDoubleClicked(0, FlagOperation::kFlag, {}).refused);
    }
    return true;
  };
  ASSERT_FALSE(window_.Flag(kEventId, "7", progress).refused);
  ASSERT_TRUE(asked);
  EXPECT_EQ(refused, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(window_.Session().Flags().Count(), kRecords / 5);
}

TEST(WindowSessionStatsEmpty, WithoutALogTheStripIsEmptyAndTopValuesSaySo) {
  WindowSession window;
  EXPECT_FALSE(window.ResizeTimeline(200, 48).refused);
  EXPECT_TRUE(window.Timeline().Bars().empty());
  EXPECT_FALSE(window.TimelineClicked(10).rowToShow);
  EXPECT_FALSE(window.TimelineDragged(0, 100).selectionChanged);
  EXPECT_FALSE(window.TimelineSpanOfRows(0, 5));
  EXPECT_EQ(window.CountTopValues(0, TopValueRecords::kAll, {}).result, "Open a log first.");
  EXPECT_FALSE(window.TopValueDoubleClicked(0, FlagOperation::kFlag, {}).result);
}

TEST(WindowSessionStatsChoice, TheTimelineIsShownUntilHiddenAndTheChoiceIsRemembered) {
  EXPECT_TRUE(WindowSession::TimelineShownByChoice());
  WindowSession window;
  EXPECT_EQ(window.ShowTimeline(false).timelineShown, false);
  EXPECT_FALSE(WindowSession::TimelineShownByChoice());
  EXPECT_EQ(window.ShowTimeline(true).timelineShown, true);
  EXPECT_TRUE(WindowSession::TimelineShownByChoice());
}

}  // namespace
}  // namespace pelmora
