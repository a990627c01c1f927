// The timeline strip's and Top Values' commands of the window: what a click, a drag and a
// double-click select or flag, in the full list and the flagged-only view.

#include <gtest/gtest.h>

#include <algorithm>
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

// A hand moves a little between press and release: up to 2 pixels it is still a click; from 3 it
// is a drag, shown as it goes and taken back when released.
TEST_F(WindowSessionStatsTest, ThePointerClicksUnderThreePixelsAndDragsFromThree) {
  const int x = Bars()[4].left;
  EXPECT_FALSE(window_.TimelinePressed(x).refused);
  EXPECT_FALSE(window_.TimelineMoved(x + 2).timelineChanged);
  EXPECT_FALSE(window_.TimelineDraggedSpan());
  const WindowUpdate clicked = window_.TimelineReleased(x + 2);
  EXPECT_EQ(clicked.rowToShow, Bucket(4).firstRecord);
  EXPECT_EQ(Selected().RowCount(), 1u);
  EXPECT_FALSE(clicked.timelineChanged);

  // Three pixels, even without a move between: the records of the bars touched.
  ASSERT_FALSE(window_.TimelinePressed(x).refused);
  const WindowUpdate dragged = window_.TimelineReleased(x + 3);
  EXPECT_TRUE(dragged.selectionChanged);
  const auto records = window_.Timeline().RecordsBetween(x, x + 3).value();
  ASSERT_EQ(Selected().Ranges().size(), 1u);
  EXPECT_EQ(Selected().Ranges()[0], (RowRange{records.first, records.second}));
  EXPECT_GT(Selected().RowCount(), 1u);

  // Dragging leftwards: the span shows from the pointer to the press, and goes on release.
  const int from = Middle(6);
  ASSERT_FALSE(window_.TimelinePressed(from).refused);
  EXPECT_FALSE(window_.TimelineMoved(from - 1).timelineChanged);
  EXPECT_TRUE(window_.TimelineMoved(from - 3).timelineChanged);
  EXPECT_EQ(window_.TimelineDraggedSpan(), std::make_pair(from - 3, from));
  EXPECT_TRUE(window_.TimelineMoved(Middle(2)).timelineChanged);
  EXPECT_EQ(window_.TimelineDraggedSpan(), std::make_pair(Middle(2), from));
  const WindowUpdate released = window_.TimelineReleased(Middle(2));
  EXPECT_TRUE(released.timelineChanged);
  EXPECT_FALSE(window_.TimelineDraggedSpan());
  ASSERT_EQ(Selected().Ranges().size(), 1u);
  EXPECT_EQ(Selected().Ranges()[0], (RowRange{Bucket(2).firstRecord, Bucket(7).firstRecord - 1}));

  // A release without a press, or a move, does nothing.
  EXPECT_FALSE(window_.TimelineReleased(Middle(3)).selectionChanged);
  EXPECT_FALSE(window_.TimelineMoved(Middle(8)).timelineChanged);
}

TEST_F(WindowSessionStatsTest, APressCancelledChoosesNothing) {
  ASSERT_FALSE(window_.TimelineClicked(Middle(1)).refused);
  const uint64_t before = Selected().RowCount();
  ASSERT_FALSE(window_.TimelinePressed(Middle(2)).refused);
  ASSERT_TRUE(window_.TimelineMoved(Middle(6)).timelineChanged);
  EXPECT_TRUE(window_.TimelinePressCancelled().timelineChanged);
  EXPECT_FALSE(window_.TimelineDraggedSpan());
  const WindowUpdate released = window_.TimelineReleased(Middle(6));
  EXPECT_FALSE(released.selectionChanged);
  EXPECT_FALSE(released.rowToShow);
  EXPECT_EQ(Selected().RowCount(), before);
  // Nothing to take back: no repaint.
  EXPECT_FALSE(window_.TimelinePressCancelled().timelineChanged);
  ASSERT_FALSE(window_.TimelinePressed(Middle(2)).refused);
  EXPECT_FALSE(window_.TimelinePressCancelled().timelineChanged);
  EXPECT_FALSE(window_.TimelineReleased(Middle(2)).rowToShow);
}

TEST_F(WindowSessionStatsTest, APressWhileALongCommandRunsBeginsNoDrag) {
  bool asked = false;
  bool refused = false;
  const auto progress = [&](uint64_t) {
    if (!asked) {
      asked = true;
      refused = window_.TimelinePressed(Middle(1)).refused;
      window_.TimelineMoved(Middle(5));
    }
    return true;
  };
  ASSERT_FALSE(window_.Flag(kEventId, "7", progress).refused);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(window_.TimelineDraggedSpan());
  EXPECT_FALSE(window_.TimelineReleased(Middle(5)).selectionChanged);
}

// What the window draws: the bars as the strip lays them out, the band over the bars of the
// rows in view, the span being dragged while it is.
TEST_F(WindowSessionStatsTest, ThePaintListDrawsTheBarsTheRowsInViewAndTheDrag) {
  ASSERT_FALSE(window_.Flag(kEventId, "7", {}).refused);
  const auto count = [](const std::vector<StripRect>& paint, StripRole role) {
    return std::count_if(paint.begin(), paint.end(),
                         [role](const StripRect& each) { return each.role == role; });
  };
  const auto band = [](const std::vector<StripRect>& paint) {
    return std::find_if(paint.begin(), paint.end(),
                        [](const StripRect& each) { return each.role == StripRole::kRowsInView; })
        ->place;
  };
  const std::vector<StripRect> early = window_.TimelinePaint(0, 10);
  EXPECT_EQ(early.front().place, (PixelRect{0, 0, 300, TimelineStrip::kHeight}));
  EXPECT_EQ(count(early, StripRole::kBar), static_cast<long>(Bars().size()));
  EXPECT_EQ(count(early, StripRole::kFlagged), static_cast<long>(Bars().size()));
  EXPECT_EQ(count(early, StripRole::kRowsInView), 1);
  EXPECT_EQ(count(early, StripRole::kDragged), 0);
  const auto span = window_.TimelineSpanOfRows(0, 9).value();
  EXPECT_EQ(band(early), (PixelRect{span.first, 0, span.second - span.first, 48}));
  // The last rows, and a list too low for a whole row: still the band of its top row.
  const PixelRect late = band(window_.TimelinePaint(kRecords - 10, 10));
  EXPECT_EQ(late.Right(), Bars().back().left + Bars().back().width);
  EXPECT_EQ(band(window_.TimelinePaint(kRecords - 1, 0)).Right(), late.Right());

  ASSERT_FALSE(window_.TimelinePressed(Middle(2)).refused);
  ASSERT_TRUE(window_.TimelineMoved(Middle(5)).timelineChanged);
  const std::vector<StripRect> dragging = window_.TimelinePaint(0, 10);
  ASSERT_EQ(count(dragging, StripRole::kDragged), 1);
  const PixelRect dragged = std::find_if(dragging.begin(), dragging.end(), [](const auto& each) {
                              return each.role == StripRole::kDragged;
                            })->place;
  EXPECT_EQ(dragged.left, Middle(2));
  EXPECT_EQ(dragged.Right(), Middle(5));
  // Behind the bars, so that their counts stay readable while a span is chosen.
  const auto firstOf = [&dragging](StripRole role) {
    return std::find_if(dragging.begin(), dragging.end(),
                        [role](const StripRect& each) { return each.role == role; }) -
           dragging.begin();
  };
  EXPECT_LT(firstOf(StripRole::kDragged), firstOf(StripRole::kBar));
  ASSERT_TRUE(window_.TimelinePressCancelled().timelineChanged);
  EXPECT_EQ(count(window_.TimelinePaint(0, 10), StripRole::kDragged), 0);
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

// The window hands over whether Ctrl was held; the session says what that does and which
// progress the window shows meanwhile.
TEST_F(WindowSessionStatsTest, ADoubleClickWithCtrlHeldUnflagsWithoutItFlags) {
  const std::size_t ip = TopValueFieldIndex(StatisticKey::kIpAddress);
  ASSERT_FALSE(window_.CountTopValues(ip, TopValueRecords::kAll, {}).refused);
  ASSERT_FALSE(window_.TopValueDoubleClicked(0, false, {}).refused);
  EXPECT_EQ(window_.Session().Flags().Count(), kRecords / 3);
  ASSERT_FALSE(window_.TopValueDoubleClicked(0, true, {}).refused);
  EXPECT_EQ(window_.Session().Flags().Count(), 0u);
  EXPECT_EQ(WindowSession::TopValueDoubleClickCommand(false), LongCommand::kFlag);
  EXPECT_EQ(WindowSession::TopValueDoubleClickCommand(true), LongCommand::kUnflag);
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
