// Unflag, Keep, Invert and Undo on the session: what each does to the flags and the steps, the
// flagged-only view's rows and selection, records appended to a followed log, and Reload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using Ranges = std::vector<RowRange>;
using Op = FlagOperation;

constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr int kDescription = static_cast<int>(SearchField::kDescription);

// Record i: Thread i % 3, Object 1000 + i, Event 135 when i % 4 == 0, Description "Ψάρι <i>"
// when i % 8 == 0 (Greek, so the search reads the log's encoding), "Session <i>" otherwise.
std::vector<LogRecord> Records(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    const std::string number = std::to_string(i);
    records.push_back(
        MakeRecord(i, static_cast<int32_t>(i % 3), static_cast<int32_t>(1000 + i),
                   i % 4 == 0 ? 135 : 100, "10.1.2.3", "m" + number,
                   (i % 8 == 0 ? "\xCE\xA8\xCE\xAC\xCF\x81\xCE\xB9 " : "Session ") + number));
  }
  return records;
}

std::vector<uint32_t> Where(uint32_t count, bool (*pick)(uint32_t)) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < count; ++i) {
    if (pick(i)) {
      out.push_back(i);
    }
  }
  return out;
}

bool Event135(uint32_t i) {
  return i % 4 == 0;
}
bool Event135NotThread0(uint32_t i) {
  return i % 4 == 0 && i % 3 != 0;
}

class FlagOperationsTest : public testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(Records(0, 20));
    ASSERT_EQ(session_.Open(file_.path()).outcome, OpenOutcome::kLoaded);
  }

  FlagResult Apply(Op operation, int field = 0, const char* text = "") {
    return session_.ApplyFlag(operation, field, text);
  }

  std::vector<uint32_t> Flags() const { return session_.Flags().Indices(); }

  TempLogFile file_;
  LogSession session_;
};

TEST_F(FlagOperationsTest, EachOperationShapesTheFlagsAndBecomesTheNextStep) {
  EXPECT_EQ(Apply(Op::kFlag, kEventId, "135").flaggedAfter, 5u);  // 0 4 8 12 16
  const FlagResult unflagged = Apply(Op::kUnflag, kThreadId, "0");
  EXPECT_EQ(unflagged.outcome, FlagOutcome::kDone);
  EXPECT_EQ(unflagged.matched, 7u);  // every third record, flagged or not
  EXPECT_EQ(unflagged.flaggedBefore, 5u);
  EXPECT_EQ(Flags(), (std::vector<uint32_t>{4, 8, 16}));

  // Upper-case Greek in the records, lower-case typed: the search folds in the log's encoding.
  const FlagResult kept = Apply(Op::kKeep, kDescription, "\xCF\x88\xCE\xAC\xCF\x81\xCE\xB9");
  EXPECT_EQ(kept.flaggedBefore, 3u);
  EXPECT_EQ(kept.flaggedAfter, 2u);
  EXPECT_EQ(Flags(), (std::vector<uint32_t>{8, 16}));

  const FlagResult inverted = Apply(Op::kInvert, kDescription, "ignored");
  EXPECT_EQ(inverted.flaggedAfter, 18u);
  EXPECT_FALSE(session_.Flags().Contains(8));
  EXPECT_TRUE(session_.Flags().Contains(19));

  EXPECT_EQ(session_.Steps(),
            (std::vector<FlagStep>{{Op::kFlag, kEventId, "135"},
                                   {Op::kUnflag, kThreadId, "0"},
                                   {Op::kKeep, kDescription, "\xCF\x88\xCE\xAC\xCF\x81\xCE\xB9"},
                                   {Op::kInvert, kDescription, ""}}));
  EXPECT_EQ(session_.History().Levels(), 4u);
}

TEST_F(FlagOperationsTest, UnflagAndKeepWithoutFlagsChangeNothingAndCancelledSearchesLeaveNoTrace) {
  const FlagResult unflagged = Apply(Op::kUnflag, kEventId, "135");
  EXPECT_EQ(unflagged.outcome, FlagOutcome::kDone);
  EXPECT_EQ(unflagged.matched, 0u);  // nothing to take away, nothing read
  EXPECT_TRUE(session_.Flags().Empty());
  EXPECT_EQ(Apply(Op::kKeep, kEventId, "135").flaggedAfter, 0u);

  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  const std::vector<FlagStep> steps = session_.Steps();
  const std::size_t levels = session_.History().Levels();
  const FlagResult cancelled =
      session_.ApplyFlag(Op::kKeep, kThreadId, "1", [](uint64_t) { return false; });
  EXPECT_EQ(cancelled.outcome, FlagOutcome::kCancelled);
  EXPECT_EQ(Flags(), Where(20, Event135));
  EXPECT_EQ(session_.Steps(), steps);
  EXPECT_EQ(session_.History().Levels(), levels);
}

TEST_F(FlagOperationsTest, FlaggedViewKeepsTheSelectionOnTheRecordsStillShown) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);  // 0 4 8 12 16
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().Replace({{1, 3}}, 2, 1);  // records 4, 8, 12; focus on 8, anchor on 4

  const FlagResult unflagged = Apply(Op::kUnflag, kThreadId, "0");  // 0 and 12 go
  EXPECT_TRUE(unflagged.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 3u);  // 4 8 16
  EXPECT_EQ(session_.Selection().Selection().Ranges(), (Ranges{{0, 1}}));
  EXPECT_EQ(session_.Selection().FocusRow(), 1);
  EXPECT_EQ(session_.Selection().AnchorRow(), 0);
  EXPECT_EQ(session_.FlagCursor(), -1);

  // The focused record loses its flag: the focus goes on to the next flagged record (16).
  ASSERT_EQ(Apply(Op::kUnflag, kDescription, "\xCF\x88\xCE\xAC\xCF\x81\xCE\xB9 8").outcome,
            FlagOutcome::kDone);
  EXPECT_EQ(Flags(), (std::vector<uint32_t>{4, 16}));
  EXPECT_EQ(session_.Selection().Selection().Ranges(), (Ranges{{0, 0}}));
  EXPECT_EQ(session_.Selection().FocusRow(), 1);

  // Invert: the selected records lose their flags, so nothing selected is shown any more.
  ASSERT_EQ(Apply(Op::kInvert).outcome, FlagOutcome::kDone);
  EXPECT_EQ(session_.RowCount(), 18u);
  EXPECT_TRUE(session_.Selection().Selection().Empty());
  EXPECT_EQ(session_.Rows().RecordAt(0), 0u);
}

TEST_F(FlagOperationsTest, InTheFullListTheRowsAndTheSelectionStay) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  session_.Selection().Replace({{2, 6}}, 4, 2);
  const FlagResult inverted = Apply(Op::kInvert);
  EXPECT_FALSE(inverted.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 20u);
  EXPECT_EQ(session_.Selection().Selection().Ranges(), (Ranges{{2, 6}}));
  EXPECT_EQ(session_.Selection().FocusRow(), 4);
}

TEST_F(FlagOperationsTest, UndoGoesBackOneCommandAtATimeClearFlagsIncluded) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kUnflag, kThreadId, "0").outcome, FlagOutcome::kDone);
  session_.ClearFlags();

  UndoResult undone = session_.Undo();
  EXPECT_EQ(undone.outcome, UndoOutcome::kUndone);
  EXPECT_EQ(undone.command, "Clear Flags");
  EXPECT_EQ(undone.flagged, 3u);
  EXPECT_EQ(Flags(), Where(20, Event135NotThread0));
  EXPECT_EQ(session_.Steps().size(), 2u);

  undone = session_.Undo();
  EXPECT_EQ(undone.command, "Unflag Thread Id '0'");
  EXPECT_EQ(Flags(), Where(20, Event135));
  EXPECT_EQ(session_.Steps(), (std::vector<FlagStep>{{Op::kFlag, kEventId, "135"}}));

  EXPECT_EQ(session_.Undo().command, "Flag Event Id '135'");
  EXPECT_TRUE(session_.Flags().Empty());
  EXPECT_TRUE(session_.Steps().empty());
  EXPECT_EQ(session_.Undo().outcome, UndoOutcome::kNothingToUndo);

  // Clearing nothing is no command to undo; opening a log forgets the levels of the last one.
  session_.ClearFlags();
  EXPECT_EQ(session_.Undo().outcome, UndoOutcome::kNothingToUndo);
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(session_.Open(file_.path()).outcome, OpenOutcome::kLoaded);
  // The flags kept for the log come back as its only level.
  EXPECT_EQ(session_.Undo().command, "Restore Flags");
  EXPECT_EQ(session_.Undo().outcome, UndoOutcome::kNothingToUndo);
}

TEST_F(FlagOperationsTest, UndoKeepsTheNewestLevelsOnly) {
  const std::size_t levels = FlagHistory::kDefaultLevels;
  for (std::size_t i = 0; i <= levels; ++i) {
    ASSERT_EQ(Apply(Op::kInvert).outcome, FlagOutcome::kDone);
  }
  EXPECT_EQ(session_.History().Levels(), levels);
  for (std::size_t i = 0; i < levels; ++i) {
    ASSERT_EQ(session_.Undo().outcome, UndoOutcome::kUndone);
  }
  // Back to the state after the first Invert, whose own level fell away.
  EXPECT_EQ(session_.Flags().Count(), 20u);
  EXPECT_EQ(session_.Steps().size(), 1u);
  EXPECT_EQ(session_.Undo().outcome, UndoOutcome::kNothingToUndo);
}

TEST_F(FlagOperationsTest, UndoInTheFlaggedViewKeepsTheSelectionOnItsRecords) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);   // 0 4 8 12 16
  ASSERT_EQ(Apply(Op::kUnflag, kThreadId, "0").outcome, FlagOutcome::kDone);  // 4 8 16
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().Replace({{1, 2}}, 2, 1);  // records 8 and 16
  const UndoResult undone = session_.Undo();
  EXPECT_TRUE(undone.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 5u);
  EXPECT_EQ(session_.Selection().Selection().Ranges(), (Ranges{{2, 2}, {4, 4}}));
  EXPECT_EQ(session_.Selection().FocusRow(), 4);
}

TEST_F(FlagOperationsTest, AppendedRecordsGoThroughTheStepsInOrder) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kUnflag, kThreadId, "0").outcome, FlagOutcome::kDone);
  file_.AppendRecords(Records(20, 20));
  const LiveUpdate grown = session_.Refresh();
  EXPECT_EQ(grown.appendedRecords, 20u);
  EXPECT_EQ(Flags(), Where(40, Event135NotThread0));

  // An Unflag before any flag takes nothing from a new record; the Invert after the Flag turns
  // every new record's flag around.
  session_.ClearFlags();
  ASSERT_EQ(Apply(Op::kUnflag, kThreadId, "0").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kInvert).outcome, FlagOutcome::kDone);
  file_.AppendRecords(Records(40, 8));
  ASSERT_EQ(session_.Refresh().appendedRecords, 8u);
  EXPECT_EQ(Flags(), Where(48, [](uint32_t i) { return i % 4 != 0; }));
}

TEST_F(FlagOperationsTest, UndoPassesRecordsAppendedSinceThroughTheStepsPutBack) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kUnflag, kThreadId, "0").outcome, FlagOutcome::kDone);
  file_.AppendRecords(Records(20, 20));
  ASSERT_EQ(session_.Refresh().appendedRecords, 20u);
  ASSERT_EQ(session_.Undo().outcome, UndoOutcome::kUndone);
  EXPECT_EQ(Flags(), Where(40, Event135));  // 24 and 36 too, which the Unflag had taken
}

TEST_F(FlagOperationsTest, ReloadAppliesTheStepsInOrderAndForgetsTheLevels) {
  ASSERT_EQ(Apply(Op::kFlag, kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kUnflag, kThreadId, "0").outcome, FlagOutcome::kDone);
  ASSERT_EQ(Apply(Op::kInvert).outcome, FlagOutcome::kDone);
  const std::vector<uint32_t> before = Flags();
  ASSERT_EQ(session_.Reload(0).outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(Flags(), before);
  EXPECT_EQ(session_.Steps().size(), 3u);
  EXPECT_EQ(session_.Undo().outcome, UndoOutcome::kNothingToUndo);
}

}  // namespace
}  // namespace pelmora
