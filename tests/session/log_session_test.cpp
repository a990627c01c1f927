/*
 * Tests LogSession against a thirty-record sample log: opening and failed opens, flagging by
 * search field, flagged-only row mode, navigation steps, cell searches, copying and the guard that
 * allows one operation at a time. The fixture writes two temporary logs and opens the first in
 * SetUp, so every test starts with the sample loaded and all thirty rows shown. Tests then call
 * Flag, SetRowMode and Selection() in turn, and check RowCount, Flags, Steps, the flag cursor and
 * the selected rows. A separate test builds a large sparse log to check how much memory flagging
 * every record takes.
 */
#include "session/log_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/list_columns.h"
#include "settings/recent_files.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using Ranges = std::vector<RowRange>;

// The field constants are plain ints because Flag and FlagStep take the field as an int cast from
// SearchField.
constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr int kDescription = static_cast<int>(SearchField::kDescription);
constexpr int kUbeBlock = static_cast<int>(SearchField::kUbeBlock);
constexpr int kAllEntries = static_cast<int>(SearchField::kAllEntries);

// Thirty records: Thread i % 3, Object 1000 + i, Event 135 for 4 and 10, 136 for 25, else 100;
// Description "Spam from mailer" for 4 and 25, "Session <i>" otherwise.
std::vector<LogRecord> SampleRecords() {
  std::vector<LogRecord> records;
  for (int i = 0; i < 30; ++i) {
    const int32_t event = (i == 4 || i == 10) ? 135 : (i == 25 ? 136 : 100);
    const std::string description =
        (i == 4 || i == 25) ? "Spam from mailer" : "Session " + std::to_string(i);
    records.push_back(MakeRecord(static_cast<uint32_t>(i), i % 3, 1000 + i, event, "10.1.2.3",
                                 "m" + std::to_string(i), description));
  }
  return records;
}

class LogSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    sample_.WriteRecords(SampleRecords());
    second_.WriteRecords({MakeRecord(1, 7), MakeRecord(2, 8)});
    // A fatal failure in SetUp stops the test before its body runs, so every body can assume the
    // thirty-record sample is loaded.
    ASSERT_EQ(session_.Open(sample_.path()).outcome, OpenOutcome::kLoaded);
  }

  std::vector<int64_t> SelectedRows() const {
    std::vector<int64_t> rows;
    const RowSelection& selection = session_.Selection().Selection();
    // NextAfter(-1) gives the first selected row, and a negative result ends the walk, so the rows
    // are collected in the order NextAfter yields them.
    for (int64_t row = selection.NextAfter(-1); row >= 0; row = selection.NextAfter(row)) {
      rows.push_back(row);
    }
    return rows;
  }

  // An ASSERT inside a void helper returns only from the helper, so after a failed flag the
  // calling test carries on and its later checks also fail.
  void FlagOk(int field, const char* text) {
    ASSERT_EQ(session_.Flag(field, text).outcome, FlagOutcome::kDone);
  }

  // The space in the name checks that the title keeps the file name exactly as given.
  TempLogFile sample_{"a b.pmlog"};
  TempLogFile second_{"second.pmlog"};
  LogSession session_;
};

TEST_F(LogSessionTest, OpenShowsEveryRecordTitlesAndRemembersThePath) {
  EXPECT_EQ(session_.RowCount(), 30u);
  EXPECT_EQ(session_.Mode(), RowMode::kAllRecords);
  EXPECT_EQ(session_.Title(), "a b.pmlog PelmoraLog");
  EXPECT_EQ(ReadRecentFileSlot(0), sample_.path());
  EXPECT_EQ(session_.Rows().CellText(4, static_cast<int>(ListColumn::kDescription)),
            "Spam from mailer");
}

TEST_F(LogSessionTest, NothingOpenIsTitledWithTheProgramAlone) {
  const LogSession fresh;
  EXPECT_EQ(fresh.Title(), "PelmoraLog");
  EXPECT_EQ(fresh.RowCount(), 0u);
  EXPECT_FALSE(fresh.HasLog());
}

// A failed open changes nothing: the old log with its flags, mode and selection stays shown, and
// the recent files stay as they were.
TEST_F(LogSessionTest, APathThatCannotBeOpenedSaysWhyAndChangesNothing) {
  // Event 135 flags records 4 and 10, so flagged-only mode shows two rows and row 1 is record 10;
  // each failed open below must leave exactly this state.
  FlagOk(kEventId, "135");
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectAndFocus(1);
  const auto recentBefore = ReadRecentFileSlots();
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {{sample_.directory() + "/gone.pmlog", "No such file"},
               {sample_.directory(), "directory"},
               {"", "No file name given"}};
  // The cases are a missing file, a directory and an empty path; each reason is matched by
  // substring, not as a whole string.
  for (const auto& c : cases) {
    const OpenResult result = session_.Open(c.path);
    EXPECT_EQ(result.outcome, OpenOutcome::kFailed) << c.path;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    EXPECT_EQ(session_.Title(), "a b.pmlog PelmoraLog");
    EXPECT_EQ(session_.RowCount(), 2u);
    EXPECT_EQ(session_.Mode(), RowMode::kFlaggedOnly);
    EXPECT_EQ(session_.Flags().Count(), 2u);
    EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{1}));
    // The log still reports all thirty records while only two rows show, because the row mode
    // filters the rows and not the log.
    EXPECT_EQ(session_.Log().RecordCount(), 30u);
    EXPECT_EQ(ReadRecentFileSlots(), recentBefore);
  }
}

TEST_F(LogSessionTest, OpeningAnotherLogDropsFlagsRulesModeAndSelection) {
  FlagOk(kEventId, "135");
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectAndFocus(0);
  ASSERT_EQ(session_.Open(second_.path()).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(session_.Mode(), RowMode::kAllRecords);
  EXPECT_EQ(session_.RowCount(), 2u);
  EXPECT_TRUE(session_.Flags().Empty());
  EXPECT_TRUE(session_.Steps().empty());
  // A cursor of -1 means no step has been taken yet, which is also where a newly opened log
  // starts.
  EXPECT_EQ(session_.FlagCursor(), -1);
  EXPECT_TRUE(session_.Selection().Selection().Empty());
  EXPECT_EQ(session_.Title(), "second.pmlog PelmoraLog");
  // Recent slots hold the newest path first, so the previous log moves down to slot 1.
  EXPECT_EQ(ReadRecentFileSlot(0), second_.path());
  EXPECT_EQ(ReadRecentFileSlot(1), sample_.path());
}

TEST_F(LogSessionTest, FlagCountsTheMatchesAndKeepsTheRulesUntilClear) {
  const FlagResult result = session_.Flag(kUbeBlock, "");
  EXPECT_EQ(result.outcome, FlagOutcome::kDone);
  // The three UBE-block matches are records 4, 10 and 25; the row count stays unchanged because
  // all-records mode always shows all thirty rows.
  EXPECT_EQ(result.matched, 3u);
  EXPECT_FALSE(result.rowCountChanged);
  EXPECT_EQ(session_.Flag(kEventId, "135").matched, 2u);  // already flagged, counted all the same
  // The count stays 3 because records 4 and 10 were already flagged by the first rule, so the set
  // takes their union.
  EXPECT_EQ(session_.Flags().Count(), 3u);
  // Steps records every successful Flag call in order, with its operation, field and text;
  // ClearFlags empties both the steps and the flags.
  EXPECT_EQ(session_.Steps(), (std::vector<FlagStep>{{FlagOperation::kFlag, kUbeBlock, ""},
                                                     {FlagOperation::kFlag, kEventId, "135"}}));
  session_.ClearFlags();
  EXPECT_TRUE(session_.Steps().empty());
  EXPECT_TRUE(session_.Flags().Empty());
}

TEST_F(LogSessionTest, FlagWithNothingLoadedOrCancelledChangesNothing) {
  LogSession empty;
  EXPECT_EQ(empty.Flag(kAllEntries, "").outcome, FlagOutcome::kNothingLoaded);
  FlagOk(kEventId, "136");
  // Returning false from the progress callback cancels the pass, so neither a flag nor a step is
  // added beyond the one from the 136 rule.
  const FlagResult cancelled = session_.Flag(kAllEntries, "", [](uint64_t) { return false; });
  EXPECT_EQ(cancelled.outcome, FlagOutcome::kCancelled);
  EXPECT_EQ(session_.Flags().Count(), 1u);
  EXPECT_EQ(session_.Steps().size(), 1u);
}

TEST_F(LogSessionTest, FlaggedOnlyModeShowsTheFlaggedRecordsAndDropsTheSelection) {
  FlagOk(kUbeBlock, "");
  session_.Selection().SelectAndFocus(12);
  // SetRowMode returns the new row count; the selection is dropped because rows are renumbered
  // when the mode changes.
  EXPECT_EQ(session_.SetRowMode(RowMode::kFlaggedOnly), 3u);
  EXPECT_TRUE(session_.Selection().Selection().Empty());
  // Row 2 is the third flagged record, 25, out of the flagged records 4, 10 and 25.
  EXPECT_EQ(session_.Rows().RecordAt(2), 25u);
  EXPECT_EQ(session_.SetRowMode(RowMode::kAllRecords), 30u);
  // In all-records mode a row number equals a record number again, so row 10 shows flagged record
  // 10.
  EXPECT_EQ(session_.Rows().RowFlagged(10), true);
  EXPECT_EQ(session_.Rows().RowFlagged(11), false);
}

TEST_F(LogSessionTest, FlagInFlaggedOnlyModeGrowsTheRowsAndKeepsTheSelectedRecords) {
  FlagOk(kEventId, "135");  // {4, 10}
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectAndFocus(1);                   // record 10
  // Thread i % 3 == 1 gives records 1, 4, 7, …, 28, which is ten records and already includes the
  // flagged 4 and 10.
  const FlagResult result = session_.Flag(kThreadId, "1");  // {1, 4, 7, 10, 13, ...}
  EXPECT_TRUE(result.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), session_.Flags().Count());
  EXPECT_EQ(session_.RowCount(), 10u);  // the ten records of thread 1 take in 4 and 10
  const std::vector<int64_t> selected = SelectedRows();
  ASSERT_EQ(selected.size(), 1u);
  // Record 10 moves from row 1 to row 3 (rows 1, 4, 7, 10), and the selection follows the record
  // rather than staying on the row number.
  EXPECT_EQ(session_.Rows().RecordAt(static_cast<uint32_t>(selected[0])), 10u);
  EXPECT_EQ(session_.Selection().FocusRow(), selected[0]);
  // Copy takes the record the user selected, not what now sits at its old row.
  const CopyText copy = session_.CopySelection(1 << 20);
  EXPECT_NE(copy.text.find("Session 10"), std::string::npos);
}

TEST_F(LogSessionTest, AllEntriesInFlaggedOnlyModeKeepsTheSelectedRecords) {
  FlagOk(kEventId, "135");  // {4, 10}
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectAndFocus(1);  // record 10
  const FlagResult result = session_.Flag(kAllEntries, "");
  EXPECT_EQ(result.matched, 30u);
  EXPECT_TRUE(result.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 30u);
  // With every record flagged a row equals its record, so record 10 is now selected at row 10.
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{10}));
  EXPECT_EQ(session_.Selection().FocusRow(), 10);
  // A second press adds nothing and moves nothing.
  const FlagResult again = session_.Flag(kAllEntries, "");
  EXPECT_EQ(again.matched, 30u);
  // A second press adds no flags, so the row count does not change and the selection stays where
  // it is.
  EXPECT_FALSE(again.rowCountChanged);
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{10}));
}

// "All Entries" on a log of 20 M records (a file of holes) flags every record as a few runs: the
// flags cost kilobytes, not four bytes a record, and a second press no more than the first.
TEST(LogSessionLargeLog, AllEntriesCostsAlmostNothingAtAnySize) {
  // Twenty million records at four bytes each would take 80 MB, which the checks below rule out.
  constexpr uint32_t kRecords = 20'000'000;
  TempLogFile holes("holes.pmlog");
  holes.WriteRecords({MakeRecord(1, 1)});
  // Resize extends the file to kRecords × kRecordSize bytes, so the log counts twenty million
  // records although only the first was written.
  holes.Resize(uint64_t{kRecords} * kRecordSize);
  LogSession session;
  ASSERT_EQ(session.Open(holes.path()).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session.Flag(kAllEntries, "").outcome, FlagOutcome::kDone);
  EXPECT_EQ(session.Flags().Count(), kRecords);
  const std::size_t first = session.Flags().MemoryBytes();
  // 20,000,000 / 64 = 312,500 bytes, which is an eighth of a bit per record.
  EXPECT_LT(first, std::size_t{kRecords} / 64);  // well under a bit a record
  session.SetRowMode(RowMode::kFlaggedOnly);
  // With every record flagged, the last row in flagged-only mode is record kRecords − 1.
  session.Selection().SelectAndFocus(kRecords - 1);
  ASSERT_EQ(session.Flag(kAllEntries, "").outcome, FlagOutcome::kDone);
  EXPECT_EQ(session.Flags().Count(), kRecords);
  EXPECT_LE(session.Flags().MemoryBytes(), first);
  EXPECT_EQ(session.Selection().FocusRow(), int64_t{kRecords} - 1);
  // At(i) gives the i-th flagged record; when all records are flagged that is i itself.
  EXPECT_EQ(session.Flags().At(kRecords - 1), kRecords - 1);
}

TEST_F(LogSessionTest, ClearInFlaggedOnlyModeLeavesNoRows) {
  FlagOk(kUbeBlock, "");
  session_.SetRowMode(RowMode::kFlaggedOnly);
  // Row 2 in flagged-only mode is record 25.
  session_.Selection().SelectAndFocus(2);
  session_.ClearFlags();
  EXPECT_EQ(session_.RowCount(), 0u);
  EXPECT_TRUE(session_.Selection().Selection().Empty());
  // With no rows, a copy still yields the header line of seven columns, ending in CRLF.
  EXPECT_EQ(session_.CopySelection(1 << 20).text,
            "Time,Thread,Object,Event,IP,MessageId,Description\r\n");
}

TEST_F(LogSessionTest, ClearInNormalModeKeepsRowsAndCursor) {
  FlagOk(kUbeBlock, "");
  // From cursor -1, First moves to the first flagged record and sets the cursor to 0.
  ASSERT_TRUE(session_.Step(NavigationStep::kFirst));
  session_.ClearFlags();
  EXPECT_EQ(session_.RowCount(), 30u);
  // In all-records mode ClearFlags keeps the rows and the cursor and only removes the flags.
  EXPECT_EQ(session_.FlagCursor(), 0);
  EXPECT_EQ(session_.Rows().RowFlagged(4), false);
}

TEST_F(LogSessionTest, StepsWalkTheFlaggedRecords) {
  FlagOk(kUbeBlock, "");                                              // {4, 10, 25}
  // Previous from -1 has nowhere to go, so it returns nullopt and the cursor stays put.
  EXPECT_EQ(session_.Step(NavigationStep::kPrevious), std::nullopt);  // cursor -1
  EXPECT_EQ(session_.Step(NavigationStep::kNext), 4u);
  EXPECT_EQ(session_.Step(NavigationStep::kNext), 10u);
  EXPECT_EQ(session_.Step(NavigationStep::kLast), 25u);
  // Next past the last flag returns nullopt and leaves the cursor at 2, so the Previous that
  // follows gives 10.
  EXPECT_EQ(session_.Step(NavigationStep::kNext), std::nullopt);
  EXPECT_EQ(session_.FlagCursor(), 2);
  EXPECT_EQ(session_.Step(NavigationStep::kPrevious), 10u);
  EXPECT_EQ(session_.Step(NavigationStep::kFirst), 4u);
  // A step replaces the selection with the single row it reached and focuses that row.
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{4}));  // the step's row alone
  EXPECT_EQ(session_.Selection().FocusRow(), 4);

  session_.SetRowMode(RowMode::kFlaggedOnly);
  // In flagged-only mode Step returns a row and not a record: row 2 of the three flagged rows.
  EXPECT_EQ(session_.Step(NavigationStep::kLast), 2u);  // row 2 shows record 25
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{2}));
}

TEST_F(LogSessionTest, StepsWithoutFlagsDoNothing) {
  session_.Selection().SelectAndFocus(3);
  for (const NavigationStep step : {NavigationStep::kFirst, NavigationStep::kPrevious,
                                    NavigationStep::kNext, NavigationStep::kLast}) {
    // With no flags every step returns nullopt and the selection of row 3 is left alone.
    EXPECT_EQ(session_.Step(step), std::nullopt);
  }
  EXPECT_EQ(session_.FlagCursor(), -1);
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{3}));
}

TEST_F(LogSessionTest, ADoubleClickedCellFillsItsFieldAndText) {
  // SearchForCell maps a row and a list column to the search field and text that a double click
  // fills in.
  const std::optional<CellSearch> event =
      session_.SearchForCell(4, static_cast<int>(ListColumn::kEvent));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->field, SearchField::kEventId);
  EXPECT_EQ(event->text, "135");
  const std::optional<CellSearch> description =
      session_.SearchForCell(25, static_cast<int>(ListColumn::kDescription));
  ASSERT_TRUE(description);
  EXPECT_EQ(description->field, SearchField::kDescription);
  EXPECT_EQ(description->text, "Spam from mailer");
  // Time and Flag columns have no search field, and a row of -1 or a column index of
  // kListColumnCount is out of range; all of these yield nothing.
  EXPECT_FALSE(session_.SearchForCell(4, static_cast<int>(ListColumn::kTime)));
  EXPECT_FALSE(session_.SearchForCell(4, static_cast<int>(ListColumn::kFlag)));
  EXPECT_FALSE(session_.SearchForCell(-1, static_cast<int>(ListColumn::kEvent)));
  EXPECT_FALSE(session_.SearchForCell(4, kListColumnCount));
  // In flagged-only mode the cell is the flagged record's.
  FlagOk(kEventId, "136");
  session_.SetRowMode(RowMode::kFlaggedOnly);
  // Event 136 flags only record 25, so row 0 is record 25 and its Object is 1000 + 25 = 1025.
  EXPECT_EQ(session_.SearchForCell(0, static_cast<int>(ListColumn::kObject))->text, "1025");
}

TEST_F(LogSessionTest, CopyTakesTheSelectedRowsRecordsInRowOrder) {
  // SelectAndFocus adds to the selection, so rows 2 and 0 are both selected, yet the copy lists
  // them in row order.
  session_.Selection().SelectAndFocus(2);
  session_.Selection().SelectAndFocus(0);
  const CopyText copy = session_.CopySelection(1 << 20);
  ASSERT_EQ(copy.outcome, CopyOutcome::kDone);
  EXPECT_LT(copy.text.find("Session 0"), copy.text.find("Session 2"));
  EXPECT_EQ(copy.text.find("Session 1,"), std::string::npos);
  // Ten bytes cannot even hold the header line, so the copy is refused as too large.
  EXPECT_EQ(session_.CopySelection(10).outcome, CopyOutcome::kTooLarge);
}

TEST_F(LogSessionTest, OneOperationAtATime) {
  session_.Selection().SelectAll(30);
  FlagOutcome inner = FlagOutcome::kDone;
  OpenOutcome innerOpen = OpenOutcome::kLoaded;
  // A progress callback runs the window's events: a second command arriving there must wait.
  const FlagResult outer = session_.Flag(kAllEntries, "", [&](uint64_t) {
    inner = session_.Flag(kEventId, "135").outcome;
    innerOpen = session_.Open(second_.path()).outcome;
    return true;
  });
  EXPECT_EQ(outer.outcome, FlagOutcome::kDone);
  EXPECT_EQ(inner, FlagOutcome::kBusy);
  EXPECT_EQ(innerOpen, OpenOutcome::kBusy);
  EXPECT_EQ(session_.Steps().size(), 1u);
  EXPECT_EQ(session_.Title(), "a b.pmlog PelmoraLog");
  EXPECT_FALSE(session_.Busy());
}

}  // namespace
}  // namespace pelmora
