/*
 * Checks the session-level commands built on LogSession: Go to, stepping between flags, exporting
 * and the paths offered to file dialogs. The fixture writes thirty records a minute apart, opens
 * them in a LogSession under a UTC time zone and flags Event 135, so records 4, 10 and 25 are the
 * flags in every test. Go to and flag steps move the session's selection and its flag cursor
 * together, and in the flagged view row numbers count flagged records rather than all records.
 */
#include "session/session_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

// Flag takes the search field as an int, hence the cast.
constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr uint32_t kJuly3At2200 = 1720044000;  // 2024-07-03 22:00:00 UTC

// Reads in binary so the CRLF line ends written by exports are kept for the checks.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Thirty records a minute apart from 22:00; Event 135 on records 4, 10 and 25.
class SessionCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<LogRecord> records;
    for (uint32_t i = 0; i < 30; ++i) {
      const int32_t event = (i == 4 || i == 10 || i == 25) ? 135 : 100;
      // Each record's time is the base plus one minute per index and its thread is its index, so
      // record 8 is at 22:08:00 in UTC.
      records.push_back(MakeRecord(kJuly3At2200 + 60 * i, static_cast<int32_t>(i), 0, event, "", "",
                                   "record " + std::to_string(i)));
    }
    log_.WriteRecords(records);
    ASSERT_EQ(session_.Open(log_.path()).outcome, OpenOutcome::kLoaded);
    ASSERT_EQ(session_.Flag(kEventId, "135").outcome, FlagOutcome::kDone);
  }

  std::optional<uint32_t> Focus() const {
    const int64_t focus = session_.Selection().FocusRow();
    return focus < 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(focus));
  }

  // Declared first, so the time zone is set before the log is written and the session opened, and
  // is undone only after both are destroyed.
  ScopedTimeZone utc_{"UTC"};
  TempLogFile log_;
  LogSession session_;
};

TEST_F(SessionCommandsTest, GoToSelectsTheRowAndSaysWhere) {
  // 22:07:30 falls between records 7 and 8, and Go to takes the first record at or after it,
  // record 8 at 22:08:00.
  const GoToRowResult found = GoToInSession(session_, "22:07:30", {});
  ASSERT_EQ(found.row, 8u);
  EXPECT_EQ(Focus(), 8u);
  EXPECT_EQ(session_.Selection().Selection().RowCount(), 1u);
  EXPECT_EQ(found.message, "Went to record 8 \xC2\xB7 22:08:00");

  const GoToRowResult byNumber = GoToInSession(session_, "#29", {});
  EXPECT_EQ(byNumber.row, 29u);

  // The last record is at 22:29, so nothing is at or after 23:59.
  const GoToRowResult past = GoToInSession(session_, "23:59", {});
  EXPECT_FALSE(past.row);
  EXPECT_EQ(past.message, "Go to: no record at or after '23:59'");
  EXPECT_EQ(Focus(), 29u);  // a failed Go to leaves the selection alone
}

TEST_F(SessionCommandsTest, GoToInTheFlaggedViewFindsTheNextFlaggedRow) {
  session_.SetRowMode(RowMode::kFlaggedOnly);
  // The flagged view's rows are records 4, 10 and 25, so Go to 5 lands on row 1 (record 10) and 26
  // finds nothing.
  EXPECT_EQ(GoToInSession(session_, "5", {}).row, 1u);  // record 10, the flag after record 5
  EXPECT_EQ(GoToInSession(session_, "25", {}).row, 2u);
  const GoToRowResult none = GoToInSession(session_, "26", {});
  EXPECT_FALSE(none.row);
  EXPECT_NE(none.message.find("no flagged record at or after record 26"), std::string::npos);
}

TEST_F(SessionCommandsTest, GoToMovesTheFlagCursorAsAClickDoes) {
  // Record 7 lies between flags 4 and 10, so Next gives 10 and, after a second Go to, Previous
  // gives 4.
  ASSERT_TRUE(GoToInSession(session_, "7", {}).row);
  EXPECT_EQ(session_.Step(NavigationStep::kNext), 10u);
  ASSERT_TRUE(GoToInSession(session_, "7", {}).row);
  EXPECT_EQ(session_.Step(NavigationStep::kPrevious), 4u);
}

TEST_F(SessionCommandsTest, RowChosenByHandIsWhereTheArrowsContinue) {
  // Between flags: ">" goes to the next flag after the row, "<" to the one before it.
  session_.Selection().SelectOnly(12);
  session_.FollowRowChosenByHand(12);
  EXPECT_TRUE(session_.FlagCursorBetween());
  EXPECT_EQ(session_.Step(NavigationStep::kNext), 25u);
  session_.Selection().SelectOnly(12);
  session_.FollowRowChosenByHand(12);
  EXPECT_EQ(session_.Step(NavigationStep::kPrevious), 10u);
  EXPECT_FALSE(session_.FlagCursorBetween());

  // On a flag: the arrows step from it, as after a navigation button.
  session_.FollowRowChosenByHand(10);
  EXPECT_FALSE(session_.FlagCursorBetween());
  // The flag cursor is an index into the flags: 1 is record 10.
  EXPECT_EQ(session_.FlagCursor(), 1);
  EXPECT_EQ(session_.Step(NavigationStep::kNext), 25u);

  // Past the last flag ">" does nothing and "<" goes to the last one.
  session_.FollowRowChosenByHand(28);
  EXPECT_FALSE(session_.Step(NavigationStep::kNext));
  EXPECT_EQ(session_.Step(NavigationStep::kPrevious), 25u);
  // Before the first flag "<" does nothing.
  session_.FollowRowChosenByHand(0);
  EXPECT_FALSE(session_.Step(NavigationStep::kPrevious));
  EXPECT_EQ(session_.Step(NavigationStep::kFirst), 4u);
}

TEST_F(SessionCommandsTest, F3AndShiftF3StepFromTheFocusedRow) {
  // StepFromFocus(true) steps forward and false backward; after the last flag it returns nothing
  // and leaves the focus on 25.
  EXPECT_EQ(session_.StepFromFocus(true), 4u);  // no focus: the first flag
  EXPECT_EQ(session_.StepFromFocus(true), 10u);
  session_.Selection().SelectOnly(20);
  EXPECT_EQ(session_.StepFromFocus(true), 25u);
  EXPECT_FALSE(session_.StepFromFocus(true));
  EXPECT_EQ(Focus(), 25u);
  EXPECT_EQ(session_.StepFromFocus(false), 10u);
  EXPECT_EQ(session_.FlagCursor(), 1);
  session_.Selection().SelectOnly(3);
  EXPECT_FALSE(session_.StepFromFocus(false));

  session_.SetRowMode(RowMode::kFlaggedOnly);
  // In the flagged view the results are row indexes, not record numbers.
  session_.Selection().SelectOnly(1);
  EXPECT_EQ(session_.StepFromFocus(true), 2u);
  EXPECT_EQ(session_.StepFromFocus(false), 1u);
}

TEST_F(SessionCommandsTest, ExportTheFlaggedRecordsOrTheSelectedRows) {
  const std::string target = log_.directory() + "/out.txt";
  EXPECT_EQ(ExportChoiceSize(session_, ExportChoice::kFlaggedRecords), 3u);
  const SessionExportResult flagged = ExportFromSession(session_, ExportChoice::kFlaggedRecords,
                                                        ExportFormat::kCopyText, target, {});
  ASSERT_EQ(flagged.result.outcome, ExportOutcome::kDone);
  EXPECT_EQ(flagged.result.records, 3u);
  EXPECT_EQ(flagged.message.rfind("Exported 3 records to " + target, 0), 0u) << flagged.message;
  std::string text = ReadWhole(target);
  EXPECT_NE(text.find("record 4\r\n"), std::string::npos);
  EXPECT_NE(text.find("record 25\r\n"), std::string::npos);

  // Rows 1-2 and 28-29 of the full list.
  session_.Selection().SelectOnly(1);
  // Shift extends from row 1 to 2, and the two Control presses add rows 28 and 29, four rows in
  // all.
  session_.Selection().Press(2, Modifiers::kShift);
  session_.Selection().Press(28, Modifiers::kControl);
  session_.Selection().Press(29, Modifiers::kControl);
  EXPECT_EQ(ExportChoiceSize(session_, ExportChoice::kSelectedRows), 4u);
  ASSERT_EQ(ExportFromSession(session_, ExportChoice::kSelectedRows, ExportFormat::kCsv, target, {})
                .result.records,
            4u);
  text = ReadWhole(target);
  EXPECT_EQ(text.rfind("Record,DateTime,", 0), 0u);
  // The CSV rows start with the record number and the time in ISO form.
  EXPECT_NE(text.find("\r\n1,\"2024-07-03T22:01:00\""), std::string::npos);
  EXPECT_NE(text.find("\r\n29,\"2024-07-03T22:29:00\""), std::string::npos);

  // In the flagged view row 1 is record 10.
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectOnly(1);
  ASSERT_EQ(
      ExportFromSession(session_, ExportChoice::kSelectedRows, ExportFormat::kJsonLines, target, {})
          .result.records,
      1u);
  EXPECT_EQ(ReadWhole(target).rfind("{\"record\":10,", 0), 0u);
}

TEST_F(SessionCommandsTest, SelectedRowsPastTheRecordsAreNotCounted) {
  // After clearing the flags the flagged view has no records, so its three selected rows count for
  // nothing.
  session_.Selection().SelectAll(30);
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectAll(3);
  session_.ClearFlags();
  EXPECT_EQ(ExportChoiceSize(session_, ExportChoice::kSelectedRows), 0u);
}

TEST_F(SessionCommandsTest, OpenStartsInTheLogsFolderAndExportOffersANameBesideIt) {
  const std::string folder = OpenDialogFolder(session_);
  ASSERT_FALSE(folder.empty());
  // The log's path is the dialog folder, one separator, then the file name.
  ASSERT_EQ(session_.Path().rfind(folder, 0), 0u);
  EXPECT_EQ(session_.Path().substr(folder.size() + 1), "test.pmlog");
  const std::string beside = session_.Path().substr(0, folder.size() + 1);
  // The suggested name is the log's base name with -flagged or -selected and the format's
  // extension, in the log's folder.
  EXPECT_EQ(SuggestedExportPath(session_, ExportChoice::kFlaggedRecords, ExportFormat::kCsv),
            beside + "test-flagged.csv");
  EXPECT_EQ(SuggestedExportPath(session_, ExportChoice::kSelectedRows, ExportFormat::kJsonLines),
            beside + "test-selected.jsonl");
  // With no log open there is no folder and the name falls back to export.txt.
  const LogSession none;
  EXPECT_EQ(OpenDialogFolder(none), "");
  EXPECT_EQ(SuggestedExportPath(none, ExportChoice::kFlaggedRecords, ExportFormat::kCopyText),
            "export.txt");
}

}  // namespace
}  // namespace pelmora
