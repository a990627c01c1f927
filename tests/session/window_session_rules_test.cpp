// Window rules the Qt window's tests once checked through the window's own accessors: the flag
// cursor behind the four navigation buttons, Go to's refusal and double-clicks outside any cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// The window's Flag and GoTo commands take the search field as an int index, so the enum is cast
// once here.
constexpr int kEventId = static_cast<int>(SearchField::kEventId);

// Thirty records; Event 135 for 4, 10 and 25, 136 for 12, 100 otherwise.
std::vector<LogRecord> Records() {
  std::vector<LogRecord> records;
  for (int i = 0; i < 30; ++i) {
    // Flagging 135 marks records 4, 10 and 25 as flags 0, 1 and 2; flagging 136 later adds record
    // 12 between them, which shifts 25 to flag 3.
    const int32_t event = (i == 4 || i == 10 || i == 25) ? 135 : (i == 12 ? 136 : 100);
    records.push_back(MakeRecord(static_cast<uint32_t>(i), i % 3, 1000 + i, event, "10.1.2.3",
                                 "m" + std::to_string(i), "Session " + std::to_string(i)));
  }
  return records;
}

class WindowSessionRulesTest : public testing::Test {
 protected:
  // other_ holds two records, so a test that opens it can tell the new log from this one by
  // RowCount.
  void SetUp() override {
    log_.WriteRecords(Records());
    other_.WriteRecords({MakeRecord(1, 7), MakeRecord(2, 8)});
    ASSERT_FALSE(window_.Open(log_.path()).refused);
  }

  // The cursor tests assume three flags, with cursor positions 0, 1 and 2 standing for records 4,
  // 10 and 25.
  void Flag135() {
    ASSERT_FALSE(window_.Flag(kEventId, "135", {}).refused);
    ASSERT_EQ(window_.Session().Flags().Count(), 3u);
  }

  // The cursor is -1 before any step reaches a flag, otherwise an index into the flags.
  int64_t Cursor() const { return window_.Session().FlagCursor(); }
  int64_t Focus() { return window_.Session().Selection().FocusRow(); }

  TempLogFile log_{"rules.pmlog"};
  TempLogFile other_{"other.pmlog"};
  WindowSession window_;
};

// With no flags, none of the four steps moves the cursor or the focus. In the flagged-only view
// the list is then empty, and steps there still leave the cursor at -1.
TEST_F(WindowSessionRulesTest, StepsWithoutFlagsLeaveTheCursorAndTheSelection) {
  window_.Session().Selection().SelectOnly(3);
  for (const NavigationStep step : {NavigationStep::kFirst, NavigationStep::kPrevious,
                                    NavigationStep::kNext, NavigationStep::kLast}) {
    window_.Step(step);
    EXPECT_EQ(Cursor(), -1);
    EXPECT_EQ(Focus(), 3);
  }
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  window_.Step(NavigationStep::kFirst);
  window_.Step(NavigationStep::kNext);
  EXPECT_EQ(Cursor(), -1);
  EXPECT_EQ(window_.Session().RowCount(), 0u);
}

// Last puts the cursor on flag 2 (record 25), and Next past it stays there. In the flagged-only
// view the focus becomes row 2, the place of record 25 among the flagged rows.
TEST_F(WindowSessionRulesTest, NextStopsAtTheLastFlagAndTheModeKeepsTheCursor) {
  Flag135();
  window_.Step(NavigationStep::kLast);
  window_.Step(NavigationStep::kNext);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(Focus(), 25);
  window_.SetFlaggedOnly(true);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(Focus(), 2);
  window_.SetFlaggedOnly(false);
  EXPECT_EQ(Cursor(), 2);
}

TEST_F(WindowSessionRulesTest, ASearchPutsTheCursorBeforeTheFirstFlag) {
  Flag135();
  window_.Step(NavigationStep::kLast);
  // A new flag command puts the cursor back to -1, so Previous from there has nothing to step to.
  ASSERT_FALSE(window_.Flag(kEventId, "136", {}).refused);
  EXPECT_EQ(Cursor(), -1);
  window_.Step(NavigationStep::kPrevious);
  EXPECT_EQ(Cursor(), -1);
  EXPECT_EQ(Focus(), 25);  // nothing moved
  // The flags add up: Next starts again at the first of {4, 10, 12, 25}.
  window_.Step(NavigationStep::kNext);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Focus(), 4);
}

TEST_F(WindowSessionRulesTest, ClearFlagsLeavesTheCursorWithNothingToStepTo) {
  Flag135();
  window_.Step(NavigationStep::kNext);
  ASSERT_EQ(Cursor(), 0);
  // ClearFlags keeps the cursor index, but with no flags left Next moves neither the cursor nor
  // the focus from record 4.
  window_.ClearFlags();
  EXPECT_EQ(Cursor(), 0);
  window_.Step(NavigationStep::kNext);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Focus(), 4);
}

TEST_F(WindowSessionRulesTest, AnotherLogStartsWithoutFlagsCursorOrFlaggedView) {
  Flag135();
  window_.Step(NavigationStep::kLast);
  window_.SetFlaggedOnly(true);
  // Opening another log resets the mode, and the update returns false so the window unchecks its
  // Flagged only box.
  const WindowUpdate opened = window_.Open(other_.path());
  EXPECT_EQ(opened.flaggedOnlyChecked, std::optional<bool>(false));
  EXPECT_EQ(window_.Session().Mode(), RowMode::kAllRecords);
  EXPECT_TRUE(window_.Session().Flags().Empty());
  EXPECT_EQ(Cursor(), -1);
  EXPECT_EQ(window_.Session().RowCount(), 2u);
}

TEST_F(WindowSessionRulesTest, GoToATextThatNamesNothingSaysSoAndMovesNothing) {
  window_.Session().Selection().SelectOnly(3);
  // Go to with text that is neither a record number nor a time reports the problem in the status
  // result and keeps the focus on row 3.
  const WindowUpdate update = window_.GoTo("tomorrow", {});
  ASSERT_TRUE(update.result);
  EXPECT_NE(update.result->find("'tomorrow' is no record number"), std::string::npos)
      << *update.result;
  EXPECT_EQ(Focus(), 3);
}

TEST_F(WindowSessionRulesTest, ADoubleClickOutsideAnyCellFillsNothingIn) {
  // Column 4 is the Event cell. Row -1 and column -1 are what a click outside any cell yields, and
  // neither fills in the search controls.
  const int eventColumn = 4;
  ASSERT_TRUE(window_.CellDoubleClicked(4, eventColumn).searchControls);  // the real cell does
  EXPECT_FALSE(window_.CellDoubleClicked(-1, eventColumn).searchControls);
  EXPECT_FALSE(window_.CellDoubleClicked(4, -1).searchControls);
}

}  // namespace
}  // namespace pelmora
