// Show Unflagged Only: the complement of the flags as the rows, its selection across views and
// flag commands, and how it and the flagged-only view exclude each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "session/selected_rows_source.h"
#include "session/selection_controller.h"
#include "session/unflagged_rows.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using Ranges = std::vector<RowRange>;

constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
constexpr int kEventId = static_cast<int>(SearchField::kEventId);

TEST(UnflaggedRows, RowsAreTheRecordsWithoutAFlagInOrder) {
  FlaggedList flags;
  flags.Merge({0, 1, 5, 9});  // unflagged: 2 3 4 6 7 8
  EXPECT_EQ(UnflaggedCount(flags, 10), 6u);
  EXPECT_EQ(UnflaggedRecordAt(flags, 10, 0), 2u);
  EXPECT_EQ(UnflaggedRecordAt(flags, 10, 3), 6u);
  EXPECT_EQ(UnflaggedRecordAt(flags, 10, 5), 8u);
  EXPECT_EQ(UnflaggedRecordAt(flags, 10, 6), std::nullopt);
  EXPECT_EQ(UnflaggedRowAtOrAfter(flags, 5), 3u);
  EXPECT_EQ(UnflaggedRowAtOrAfter(flags, 9), 6u);
  flags.AddRange(0, 10);
  EXPECT_EQ(UnflaggedCount(flags, 10), 0u);
  EXPECT_EQ(UnflaggedRecordAt(flags, 10, 0), std::nullopt);
}

TEST(UnflaggedRows, SelectionCrossesBetweenRecordsAndUnflaggedRows) {
  FlaggedList flags;
  flags.Merge({0, 1, 5, 9});
  SelectionController all;
  all.Replace({{1, 4}, {8, 9}}, 5, 1);
  const ViewSelection shown = SelectionInUnflaggedView(flags, 10, all);
  EXPECT_EQ(shown.ranges, (Ranges{{0, 2}, {5, 5}}));  // records 2-4 and 8
  EXPECT_EQ(shown.focus, 3);                          // 5 is flagged: on to 6
  EXPECT_EQ(shown.anchor, 0);

  SelectionController unflagged;
  unflagged.Replace({{2, 3}}, 3, 2);  // records 4 and 6, with flagged 5 between them
  const ViewSelection records = SelectionFromUnflaggedView(flags, 10, unflagged);
  EXPECT_EQ(records.ranges, (Ranges{{4, 4}, {6, 6}}));
  EXPECT_EQ(records.focus, 6);
  EXPECT_EQ(records.anchor, 4);
}

// Record i: Thread i % 3, Event 135 when i % 4 == 0.
std::vector<LogRecord> Records(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    records.push_back(MakeRecord(i, static_cast<int32_t>(i % 3), 1000 + static_cast<int32_t>(i),
                                 i % 4 == 0 ? 135 : 100));
  }
  return records;
}

class UnflaggedViewTest : public testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(Records(0, 20));
    ASSERT_FALSE(window_.Open(file_.path()).refused);
    ASSERT_FALSE(window_.Flag(kEventId, "135", {}).refused);  // 0 4 8 12 16
  }
  LogSession& Session() { return window_.Session(); }
  Ranges Selected() { return Session().Selection().Selection().Ranges(); }

  TempLogFile file_{"unflagged.pmlog"};
  WindowSession window_;
};

TEST_F(UnflaggedViewTest, TheViewsExcludeEachOther) {
  const WindowUpdate on = window_.SetUnflaggedOnly(true);
  EXPECT_EQ(on.unflaggedOnlyChecked, std::optional<bool>(true));
  EXPECT_EQ(on.flaggedOnlyChecked, std::optional<bool>(false));
  EXPECT_EQ(on.rows, RowsChange::kRearranged);
  EXPECT_EQ(Session().RowCount(), 15u);
  EXPECT_EQ(Session().Rows().RecordAt(0), 1u);
  EXPECT_EQ(Session().Rows().RowFlagged(0), std::optional<bool>(false));

  const WindowUpdate flagged = window_.SetFlaggedOnly(true);
  EXPECT_EQ(flagged.flaggedOnlyChecked, std::optional<bool>(true));
  EXPECT_EQ(flagged.unflaggedOnlyChecked, std::optional<bool>(false));
  EXPECT_EQ(Session().RowCount(), 5u);
  // Unticking the box of the view not shown changes nothing.
  const WindowUpdate untick = window_.SetUnflaggedOnly(false);
  EXPECT_EQ(untick.rows, RowsChange::kNone);
  EXPECT_EQ(Session().Mode(), RowMode::kFlaggedOnly);
  EXPECT_EQ(window_.SetFlaggedOnly(false).flaggedOnlyChecked, std::optional<bool>(false));
  EXPECT_EQ(Session().RowCount(), 20u);

  ASSERT_FALSE(window_.Flag(static_cast<int>(SearchField::kAllEntries), "", {}).refused);
  EXPECT_EQ(window_.SetUnflaggedOnly(true).result, "Every record is flagged: nothing to show.");
}

TEST_F(UnflaggedViewTest, FlagCommandsKeepTheSelectionOnItsRecords) {
  ASSERT_FALSE(window_.SetUnflaggedOnly(true).refused);
  Session().Selection().Replace({{2, 4}}, 4, 2);  // records 3 5 6; focus on 6
  // Thread 0 records 0 and 12 lose their flags and come back as rows; 3, 5, 6 move down one.
  const WindowUpdate unflagged = window_.Unflag(kThreadId, "0", {});
  EXPECT_EQ(unflagged.rows, RowsChange::kRearranged);
  EXPECT_EQ(Session().RowCount(), 17u);
  EXPECT_EQ(Selected(), (Ranges{{3, 5}}));
  EXPECT_EQ(Session().Rows().RecordAt(5), 6u);
  EXPECT_EQ(Session().Selection().FocusRow(), 5);

  // Flagging the focused record takes its row away: the focus goes on to the next unflagged one.
  ASSERT_FALSE(window_.Flag(static_cast<int>(SearchField::kObjectId), "1006", {}).refused);
  EXPECT_EQ(Session().RowCount(), 16u);
  EXPECT_EQ(Selected(), (Ranges{{3, 4}}));
  EXPECT_EQ(Session().Rows().RecordAt(static_cast<uint32_t>(Session().Selection().FocusRow())), 7u);

  // Undo brings record 6 back as a row; Clear Flags shows every record, the same ones selected.
  ASSERT_FALSE(window_.Undo().refused);
  EXPECT_EQ(Session().RowCount(), 17u);
  ASSERT_FALSE(window_.ClearFlags().refused);
  EXPECT_EQ(Session().RowCount(), 20u);
  EXPECT_EQ(Selected(), (Ranges{{3, 3}, {5, 5}}));

  // Nothing flagged is shown, so the flag navigation does not move.
  ASSERT_FALSE(window_.Flag(kEventId, "135", {}).refused);
  EXPECT_FALSE(window_.Step(NavigationStep::kFirst).rowToShow);
  EXPECT_FALSE(window_.StepFromFocus(true).rowToShow);
}

TEST_F(UnflaggedViewTest, AnExportOfSelectedRowsStepsThroughTheUnflaggedRecords) {
  ASSERT_FALSE(window_.Flag(kThreadId, "1", {}).refused);  // and 1 4 7 10 13 16 19
  ASSERT_FALSE(window_.SetUnflaggedOnly(true).refused);
  ASSERT_EQ(Session().RowCount(), 10u);  // 2 3 5 6 9 11 14 15 17 18
  RowSelection selection;
  selection.Add(0, 2);
  selection.Add(5, 20);  // past the last row: skipped
  SelectedRowsSource source(selection, Session().Rows());
  std::vector<uint32_t> records;
  for (uint32_t record = 0; source.Next(record);) {
    records.push_back(record);
  }
  EXPECT_EQ(records, (std::vector<uint32_t>{2, 3, 5, 11, 14, 15, 17, 18}));
}

TEST_F(UnflaggedViewTest, AppendedRecordsWithoutAFlagBecomeRowsAndGoToFindsThem) {
  ASSERT_FALSE(window_.SetUnflaggedOnly(true).refused);
  file_.AppendRecords(Records(20, 4));  // 20 has Event 135
  ASSERT_FALSE(window_.LiveLook().refused);
  EXPECT_EQ(Session().RowCount(), 18u);
  EXPECT_EQ(Session().Rows().RecordAt(17), 23u);

  const WindowUpdate went = window_.GoTo("8", {});
  EXPECT_EQ(went.rowToShow, 6u);  // 8 is flagged: the next unflagged record, 9
  EXPECT_EQ(Session().Rows().RecordAt(6), 9u);
  EXPECT_NE(window_.GoTo("20", {}).rowToShow, std::nullopt);  // 21
}

}  // namespace
}  // namespace pelmora
