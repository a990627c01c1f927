/*
 * Drives a WindowSession through its commands on a thirty-record log and a three-record one, and
 * checks the WindowUpdate each command returns: which rows changed, the row to show, check-box
 * states, title, status and message texts. SetUp opens sample_, so every test starts in the full
 * list with thirty rows and no flags. FlagEvent135 flags records 4, 10 and 20, which are rows 0, 1
 * and 2 of the flagged-only view; the selection tests rely on that mapping. Several tests call
 * commands from inside a copy's or an export's progress callback to check that a running long
 * command refuses them and still finishes whole.
 */
#include "session/window_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "settings/recent_files.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using Ranges = std::vector<RowRange>;

// Flag takes the search field as an int index.
constexpr int kEventId = static_cast<int>(SearchField::kEventId);

// Thirty records; Event 135 for 4, 10 and 20, 100 otherwise.
std::vector<LogRecord> SampleRecords() {
  std::vector<LogRecord> records;
  for (int i = 0; i < 30; ++i) {
    // These three records become rows 0, 1 and 2 once the flagged-only view is on.
    const int32_t event = (i == 4 || i == 10 || i == 20) ? 135 : 100;
    records.push_back(MakeRecord(static_cast<uint32_t>(i), i % 3, 1000 + i, event, "10.1.2.3",
                                 "m" + std::to_string(i), "Session " + std::to_string(i)));
  }
  return records;
}

class WindowSessionTest : public testing::Test {
 protected:
  // second_'s file name contains a space, and the Open test checks that this name appears
  // unchanged in the title.
  void SetUp() override {
    sample_.WriteRecords(SampleRecords());
    second_.WriteRecords({MakeRecord(1, 7), MakeRecord(2, 8), MakeRecord(3, 9)});
    const WindowUpdate opened = window_.Open(sample_.path());
    ASSERT_FALSE(opened.refused);
    ASSERT_EQ(window_.Session().RowCount(), 30u);
  }

  // An empty progress callback lets the flag search run to its end.
  void FlagEvent135() {
    const WindowUpdate flagged = window_.Flag(kEventId, "135", {});
    ASSERT_FALSE(flagged.refused);
    ASSERT_EQ(window_.Session().Flags().Count(), 3u);
  }

  // The tests set selections through the controller directly, as the list's clicks would.
  SelectionController& Selection() { return window_.Session().Selection(); }
  const FollowMode& Follow() { return window_.Session().Follow(); }

  TempLogFile sample_{"sample.pmlog"};
  TempLogFile second_{"second log.pmlog"};
  WindowSession window_;
};

TEST_F(WindowSessionTest, ANewLogStartsAtItsFirstRecordWithFollowOff) {
  FlagEvent135();
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  ASSERT_FALSE(window_.SetFollow(true).refused);

  // Opening a log drops the flags, the flagged-only view and Follow, and shows row 0 at the top.
  // The empty result clears the status text.
  const WindowUpdate opened = window_.Open(second_.path());
  EXPECT_EQ(opened.rows, RowsChange::kReset);
  ASSERT_TRUE(opened.rowToShow.has_value());
  EXPECT_EQ(*opened.rowToShow, 0u);
  EXPECT_EQ(opened.showAs, ShowRowAs::kTop);
  EXPECT_EQ(opened.followChecked, std::optional<bool>(false));
  EXPECT_EQ(opened.flaggedOnlyChecked, std::optional<bool>(false));
  EXPECT_EQ(opened.title, std::optional<std::string>("second log.pmlog PelmoraLog"));
  EXPECT_TRUE(opened.recentChanged);
  EXPECT_EQ(opened.result, std::optional<std::string>(""));
  EXPECT_FALSE(Follow().On());
  EXPECT_EQ(window_.Session().RowCount(), 3u);
  EXPECT_TRUE(window_.Session().Flags().Empty());
}

TEST_F(WindowSessionTest, AFailedOpenSaysWhyAndKeepsTheLogShown) {
  // The failed open leaves the thirty-row log shown and the title untouched. Its message starts
  // with "Cannot open", and its result names the missing path.
  const WindowUpdate failed = window_.Open(sample_.path() + ".missing");
  EXPECT_EQ(failed.rows, RowsChange::kNone);
  ASSERT_TRUE(failed.message.has_value());
  EXPECT_EQ(failed.message->rfind("Cannot open ", 0), 0u);
  ASSERT_TRUE(failed.result.has_value());
  EXPECT_NE(failed.result->find(".missing"), std::string::npos);
  EXPECT_EQ(window_.Session().RowCount(), 30u);
  EXPECT_FALSE(failed.title.has_value());
}

TEST_F(WindowSessionTest, TheFlagResultNamesTheFieldByItsIndex) {
  // The result starts with the match count and the display name that the field index maps to.
  const WindowUpdate flagged = window_.Flag(kEventId, "135", {});
  ASSERT_TRUE(flagged.result.has_value());
  EXPECT_EQ(flagged.result->rfind("3 records matched Event Id '135'", 0), 0u) << *flagged.result;
  EXPECT_TRUE(flagged.marksChanged);
  EXPECT_EQ(flagged.rows, RowsChange::kRepaint);
}

TEST_F(WindowSessionTest, ANumberFieldTextThatIsNoNumberIsSearchedWithAWarning) {
  // The text is searched as its leading number 135, so the same three records are flagged, and the
  // result carries a warning.
  const WindowUpdate flagged = window_.Flag(kEventId, "135abc", {});
  ASSERT_TRUE(flagged.result.has_value());
  EXPECT_NE(flagged.result->find("warning: '135abc' is not a number; searched for 135"),
            std::string::npos)
      << *flagged.result;
  EXPECT_EQ(window_.Session().Flags().Count(), 3u);
}

TEST_F(WindowSessionTest, AFileThatIsNoLogOpensWithAWord) {
  TempLogFile notALog{"notes.txt"};
  notALog.WriteBytes(std::string(1000, 'x'));
  // A thousand bytes of 'x' is still opened rather than refused. The result warns that the file
  // may not be a log, and the row count becomes three instead of thirty.
  const WindowUpdate opened = window_.Open(notALog.path());
  ASSERT_TRUE(opened.result.has_value());
  EXPECT_NE(opened.result->find("may not be a log"), std::string::npos) << *opened.result;
  EXPECT_EQ(window_.Session().RowCount(), 3u);
}

TEST_F(WindowSessionTest, TheFlaggedOnlyViewKeepsTheSelectedRecordsSelectedAndInView) {
  FlagEvent135();
  // Records 10 (flagged, focused) and 11..12 (not flagged) selected.
  Selection().Replace({{10, 12}}, 10, 10);
  // Of records 10 to 12 only 10 is flagged. It is row 1 of the flagged view, so the selection and
  // the focus become row 1, and 11 and 12 drop out.
  const WindowUpdate on = window_.SetFlaggedOnly(true);
  EXPECT_EQ(on.rows, RowsChange::kRearranged);
  EXPECT_EQ(Selection().Selection().Ranges(), (Ranges{{1, 1}}));
  EXPECT_EQ(Selection().FocusRow(), 1);
  EXPECT_EQ(on.rowToShow, std::optional<uint32_t>(1));
  EXPECT_EQ(on.flaggedOnlyChecked, std::optional<bool>(true));

  // Both flagged rows 1 and 2 (records 10 and 20) back in the full list.
  Selection().Replace({{1, 2}}, 2, 1);
  // Flagged rows 1 and 2 map back to records 10 and 20. They form two ranges because the unflagged
  // records 11 to 19 lie between them. Focus row 2 becomes 20 and anchor row 1 becomes 10.
  const WindowUpdate off = window_.SetFlaggedOnly(false);
  EXPECT_EQ(Selection().Selection().Ranges(), (Ranges{{10, 10}, {20, 20}}));
  EXPECT_EQ(Selection().FocusRow(), 20);
  EXPECT_EQ(Selection().AnchorRow(), 10);
  EXPECT_EQ(off.rowToShow, std::optional<uint32_t>(20));
}

TEST_F(WindowSessionTest, AFocusOnAnUnflaggedRecordMovesToTheNextFlaggedOne) {
  FlagEvent135();
  Selection().Replace({{12, 12}}, 12, 12);
  // Record 12 is not flagged, so nothing stays selected. The focus moves to the next flagged
  // record, 20, which is row 2.
  const WindowUpdate on = window_.SetFlaggedOnly(true);
  EXPECT_TRUE(Selection().Selection().Empty());
  EXPECT_EQ(Selection().FocusRow(), 2);  // record 20
  EXPECT_EQ(on.rowToShow, std::optional<uint32_t>(2));
}

TEST_F(WindowSessionTest, AnEmptyFlaggedViewAndClearFlagsSayWhatHappened) {
  // With no flags, switching the view on still succeeds, but the result says the list is empty.
  const WindowUpdate empty = window_.SetFlaggedOnly(true);
  EXPECT_EQ(empty.result, std::optional<std::string>("No record is flagged: nothing to show."));
  ASSERT_FALSE(window_.SetFlaggedOnly(false).refused);

  FlagEvent135();
  // The first clear reports how many records lost their flag. The second finds none and says so.
  const WindowUpdate cleared = window_.ClearFlags();
  EXPECT_EQ(cleared.result, std::optional<std::string>("Flags cleared: 3 records unflagged."));
  EXPECT_TRUE(cleared.marksChanged);
  EXPECT_EQ(window_.ClearFlags().result, std::optional<std::string>("No flags to clear."));
}

// One rule turns Follow off: a move the user makes that leaves the focus off the last row.
TEST_F(WindowSessionTest, EveryMoveAwayFromTheLastRowTurnsFollowOff) {
  FlagEvent135();
  // Each round puts Follow on with the focus on row 29, the last row, so that the next command can
  // be checked for moving away from it.
  const auto followOnAtTheEnd = [this] {
    ASSERT_FALSE(window_.SetFollow(true).refused);
    Selection().SelectOnly(29);
    ASSERT_TRUE(Follow().On());
  };

  followOnAtTheEnd();
  EXPECT_EQ(window_.Step(NavigationStep::kFirst).followChecked, std::optional<bool>(false));
  followOnAtTheEnd();
  EXPECT_EQ(window_.StepFromFocus(false).followChecked, std::optional<bool>(false));
  followOnAtTheEnd();
  EXPECT_EQ(window_.GoTo("#5", {}).followChecked, std::optional<bool>(false));
  followOnAtTheEnd();
  EXPECT_EQ(window_.SelectAll().followChecked, std::optional<bool>(false));
  EXPECT_FALSE(Follow().On());

  // A move that ends on the last row keeps it.
  followOnAtTheEnd();
  // Go to #29 ends on the last row, so Follow stays on. An absent followChecked tells the window
  // to leave the box as it is.
  EXPECT_FALSE(window_.GoTo("#29", {}).followChecked.has_value());
  EXPECT_TRUE(Follow().On());
}

TEST_F(WindowSessionTest, CommandsArrivingWhileACopyRunsAreRefusedAndTheCopyIsWhole) {
  FlagEvent135();
  Selection().Replace({{0, 29}}, 0, 0);
  std::vector<WindowUpdate> meanwhile;
  bool pressed = false;
  // The limit of 1 << 20 is far above thirty rows of text. The first progress call fires every
  // other command, and each of them must be refused.
  const WindowUpdate copied = window_.Copy(1 << 20, [&](uint64_t) {
    if (meanwhile.empty()) {
      meanwhile.push_back(window_.ClearFlags());
      meanwhile.push_back(window_.SetFlaggedOnly(true));
      meanwhile.push_back(window_.Step(NavigationStep::kNext));
      meanwhile.push_back(window_.StepFromFocus(true));
      meanwhile.push_back(window_.SelectAll());
      meanwhile.push_back(window_.GoTo("#3", {}));
      meanwhile.push_back(window_.Open(second_.path()));
      meanwhile.push_back(window_.Flag(kEventId, "100", {}));
      meanwhile.push_back(window_.Copy(1 << 20, {}));
      meanwhile.push_back(window_.LiveLook());
      meanwhile.push_back(window_.Reload(0, {}));
      meanwhile.push_back(window_.SetFollow(true));
      // Clicks and keys on the list are held off too: Press returns false and the Down key reports
      // no selection change.
      pressed = Selection().Press(3, Modifiers::kNone);
      pressed =
          Selection().Key(ListKey::kDown, Modifiers::kNone, 0, 10, 30).selectionChanged || pressed;
    }
    return true;
  });
  for (const WindowUpdate& update : meanwhile) {
    EXPECT_TRUE(update.refused);
  }
  EXPECT_FALSE(pressed);
  // Nothing the refused commands asked for took effect: selection, flags, mode, path and Follow
  // are as before the copy.
  EXPECT_EQ(Selection().Selection().Ranges(), (Ranges{{0, 29}}));
  EXPECT_EQ(window_.Session().Flags().Count(), 3u);
  EXPECT_EQ(window_.Session().Mode(), RowMode::kAllRecords);
  EXPECT_EQ(window_.Session().Path(), sample_.path());
  EXPECT_FALSE(Follow().On());
  ASSERT_TRUE(copied.clipboardText.has_value());
  // The header and all thirty records, none missing, none mixed in.
  EXPECT_EQ(std::count(copied.clipboardText->begin(), copied.clipboardText->end(), '\n'), 31);
  // Once the copy is done, commands and clicks act again.
  EXPECT_FALSE(window_.ClearFlags().refused);
  // Once the copy has returned, a click is taken again.
  EXPECT_TRUE(Selection().Press(3, Modifiers::kNone));
}

TEST_F(WindowSessionTest, ALookAtTheLiveLogWaitsWhileAnExportWritesTheFlags) {
  FlagEvent135();
  // The appended record has Event 135, so a later live look should flag it under the current flag
  // query.
  sample_.AppendRecords({MakeRecord(40, 0, 0, 135)});
  const std::string out = (std::filesystem::temp_directory_path() / "window-export.csv").string();
  WindowUpdate look;
  const WindowUpdate exported = window_.Export(ExportChoice::kFlaggedRecords, ExportFormat::kCsv,
                                               out, [&](uint64_t, uint64_t) {
                                                 // The look runs while the export writes, and the
                                                 // test expects it to be refused.
                                                 look = window_.LiveLook();
                                                 return true;
                                               });
  EXPECT_TRUE(look.refused);
  EXPECT_FALSE(exported.message.has_value());
  ASSERT_TRUE(exported.result.has_value());
  EXPECT_NE(exported.result->find("3"), std::string::npos) << *exported.result;
  // Afterwards the look finds the appended record and flags it.
  const WindowUpdate later = window_.LiveLook();
  EXPECT_FALSE(later.refused);
  // The look after the export found the appended record, and it matched the flag query, so the
  // flags grow from three to four.
  EXPECT_EQ(window_.Session().Flags().Count(), 4u);
  std::filesystem::remove(out);
}

TEST_F(WindowSessionTest, ALogOpenedByARelativePathStaysTheSameFileAfterTheFolderChanges) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path file(second_.path());
  // The log is opened by its bare file name from its own folder. The session and the recent-file
  // slot must hold the full path all the same.
  std::filesystem::current_path(file.parent_path());
  ASSERT_FALSE(window_.Open(file.filename().string()).refused);
  EXPECT_EQ(window_.Session().Path(), second_.path());
  EXPECT_EQ(ReadRecentFileSlot(0), second_.path());
  std::filesystem::current_path(std::filesystem::temp_directory_path().root_path());

  const WindowUpdate reloaded = window_.Reload(0, {});
  // The working folder is restored before the checks, so that later tests run in the folder they
  // started in.
  std::filesystem::current_path(before);
  EXPECT_FALSE(reloaded.refused);
  EXPECT_EQ(reloaded.result, std::optional<std::string>("Reloaded: 3 records."));
  EXPECT_EQ(window_.Session().RowCount(), 3u);
  // The reload has read the file as it stands, so the next look finds nothing new to report.
  EXPECT_EQ(window_.LiveLook().statusChanged, false);
}

TEST_F(WindowSessionTest, ReloadKeepsTheSelectedRecords) {
  FlagEvent135();
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  Selection().Replace({{1, 2}}, 1, 1);
  // Reload keeps the flagged-only view, the selected rows 1 and 2 and the focus on row 1.
  const WindowUpdate reloaded = window_.Reload(0, {});
  EXPECT_EQ(reloaded.rows, RowsChange::kRearranged);
  EXPECT_EQ(window_.Session().Mode(), RowMode::kFlaggedOnly);
  EXPECT_EQ(Selection().Selection().Ranges(), (Ranges{{1, 2}}));
  EXPECT_EQ(Selection().FocusRow(), 1);
}

TEST_F(WindowSessionTest, ACellDoubleClickFillsTheSearchControls) {
  const WindowUpdate update = window_.CellDoubleClicked(4, 4);  // the Event cell of record 4
  ASSERT_TRUE(update.searchControls.has_value());
  EXPECT_EQ(update.searchControls->field, SearchField::kEventId);
  EXPECT_EQ(update.searchControls->text, "135");
  // Column 0 is not a searchable cell, so no search controls are filled in.
  EXPECT_FALSE(window_.CellDoubleClicked(4, 0).searchControls.has_value());
}

// A copy of 6.9 M rows once worked for nine seconds before it said the text was too large.
TEST_F(WindowSessionTest, ACopyThatCannotFitIsRefusedBeforeARecordIsRead) {
  Selection().Replace({{0, 29}}, 0, 0);
  bool read = false;
  // With thirty rows selected, a limit of 29 * 23 = 667 is refused before the copy starts, so the
  // progress callback never runs. A limit of 30 * 23 = 690 passes that check, but the finished
  // text is still too long.
  const WindowUpdate refused = window_.Copy(29 * 23, [&read](uint64_t) {
    read = true;
    return true;
  });
  EXPECT_FALSE(read);
  EXPECT_FALSE(refused.clipboardText.has_value());
  ASSERT_TRUE(refused.message.has_value());
  // The refusal points the user to Export, which has no clipboard limit.
  EXPECT_NE(refused.message->find("File > Export"), std::string::npos) << *refused.message;
  // Rows that may fit are copied, and a text that turns out too long is still refused.
  EXPECT_FALSE(window_.Copy(30 * 23, {}).clipboardText.has_value());
  EXPECT_TRUE(window_.Copy(1 << 20, {}).clipboardText.has_value());
}

TEST_F(WindowSessionTest, AGoToTextThatNamesNothingIsCaughtBeforeTheDialogCloses) {
  // An empty problem text means the input is accepted. "25:00" is no valid time, and "#30" lies
  // outside records 0 to 29.
  EXPECT_NE(GoToInputProblem(window_.Session(), "fish").find("fish"), std::string::npos);
  EXPECT_NE(GoToInputProblem(window_.Session(), "25:00").find("no record number"),
            std::string::npos);
  EXPECT_NE(GoToInputProblem(window_.Session(), "#30").find("numbered 0 to 29"), std::string::npos);
  EXPECT_EQ(GoToInputProblem(window_.Session(), "#29"), "");
  EXPECT_EQ(GoToInputProblem(window_.Session(), "14:30"), "");
  EXPECT_EQ(GoToInputProblem(window_.Session(), "2023-11-15 08:00"), "");
}

}  // namespace
}  // namespace pelmora
