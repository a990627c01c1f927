// Several logs open in one window as one list in time order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/utf8_path.h"
#include "session/list_columns.h"
#include "session/log_session.h"
#include "session/log_set_fixture.h"
#include "session/recent_file_entries.h"
#include "session/session_commands.h"
#include "session/status_line.h"
#include "session/window_session.h"
#include "session/window_update.h"

namespace pelmora {
namespace {

using test::kJuly3At2200;
using test::Minutes;

constexpr int kDescription = static_cast<int>(SearchField::kDescription);
constexpr int kEventId = static_cast<int>(SearchField::kEventId);
// Grouping "\3" with a "," separator puts digits in groups of three, as a std::numpunct grouping
// string does.
const DigitGrouping kEnglish{",", "\3"};

// The file is read as raw bytes, both to search the exported CSV and to compare the log's length
// afterwards.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The empty subclass only gives these tests their own suite name on top of the shared fixture.
class LogSetSessionTest : public test::LogSetFixture {};

TEST_F(LogSetSessionTest, DisjointLogsFollowEachOtherInTimeWhateverTheNamingOrder) {
  // Thread numbers are log × 100 + record, so "100"–"102" are mon's rows and "200"–"201" are
  // tue's.
  const std::string monday = Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string tuesday = Write("tue.pmlog", Minutes(kJuly3At2200 + 86400, 2, 2));
  const std::vector<std::string> expected{"100", "101", "102", "200", "201"};

  // The rows follow time order whichever path is named first, but the title starts with the first
  // path given and counts the others.
  ASSERT_EQ(session_.OpenLogs({tuesday, monday}).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(Threads(), expected);
  EXPECT_EQ(session_.Title(), "tue.pmlog and 1 more PelmoraLog");
  // Mon holds three rows, so row 3 is tue's first record.
  EXPECT_EQ(session_.Rows().LogNameOf(3), "tue.pmlog");
  EXPECT_EQ(session_.Rows().LogNameOf(0), "mon.pmlog");

  ASSERT_EQ(session_.OpenLogs({monday, tuesday}).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(Threads(), expected);
  EXPECT_EQ(session_.Title(), "mon.pmlog and 1 more PelmoraLog");
  EXPECT_TRUE(session_.SeveralLogs());
}

TEST_F(LogSetSessionTest, OverlappingLogsInterleaveEqualTimesInNamingOrder) {
  // a: 22:00, 22:01, 22:02; b: 22:01, 22:02, 22:03 (thirty seconds apart in between).
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 3, 1));
  // Log b starts a minute later, so records 1–2 of a share their times with records 0–1 of b.
  const std::string b = Write("b.pmlog", Minutes(kJuly3At2200 + 60, 3, 2));
  ASSERT_EQ(session_.OpenLogs({b, a}).outcome, OpenOutcome::kLoaded);
  // Named b first: at 22:01 and 22:02 b's record comes before a's.
  EXPECT_EQ(Threads(), (std::vector<std::string>{"100", "200", "101", "201", "102", "202"}));
  ASSERT_EQ(session_.OpenLogs({a, b}).outcome, OpenOutcome::kLoaded);
  // With a named first, a's record comes first at each shared time.
  EXPECT_EQ(Threads(), (std::vector<std::string>{"100", "101", "200", "102", "201", "202"}));
  // Each row's time comes from its own record.
  EXPECT_EQ(session_.Rows().CellText(5, static_cast<int>(ListColumn::kTime)), "22:03:00");
}

TEST_F(LogSetSessionTest, EmptyMemberTakesNoPlaceAndAFolderOpensEveryLogInIt) {
  // The empty log adds no rows but still counts as a member, .PMLOG in capitals is taken and
  // notes.txt is skipped; the title starts with 1-early.pmlog, the lowest name.
  Write("2-empty.pmlog", {});
  Write("3-late.PMLOG", Minutes(kJuly3At2200 + 3600, 2, 3));
  Write("1-early.pmlog", Minutes(kJuly3At2200, 2, 1));
  Write("notes.txt", Minutes(kJuly3At2200, 5, 9));
  ASSERT_EQ(session_.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(Threads(), (std::vector<std::string>{"100", "101", "300", "301"}));
  EXPECT_EQ(session_.Logs().LogCount(), 3u);
  EXPECT_EQ(session_.Title(), "1-early.pmlog and 2 more PelmoraLog");
}

TEST_F(LogSetSessionTest, FlagsAreTimelinePositionsThroughEveryFlagCommand) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 3, 1));
  // Log b runs thirty seconds behind a, so the rows alternate between a and b.
  const std::string b = Write("b.pmlog", Minutes(kJuly3At2200 + 30, 3, 2));
  ASSERT_EQ(session_.OpenLogs({a, b}).outcome, OpenOutcome::kLoaded);
  // Rows: 100 200 101 201 102 202; event 135 on records 0 and 2 of each.
  const FlagResult flagged = session_.Flag(kEventId, "135");
  ASSERT_EQ(flagged.outcome, FlagOutcome::kDone);
  EXPECT_EQ(flagged.matched, 4u);
  // The indices are positions on the merged timeline: 100 at 0, 200 at 1, 102 at 4 and 202 at 5.
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 1, 4, 5}));

  // Unflagging the description "log2" removes b's rows 1 and 5.
  EXPECT_EQ(session_.ApplyFlag(FlagOperation::kUnflag, kDescription, "log2").outcome,
            FlagOutcome::kDone);
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 4}));
  // Invert ignores field and text; over six rows it turns {0, 4} into {1, 2, 3, 5}.
  EXPECT_EQ(session_.ApplyFlag(FlagOperation::kInvert, 0, {}).outcome, FlagOutcome::kDone);
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{1, 2, 3, 5}));
  // Undo reverts only the last command, the invert.
  EXPECT_EQ(session_.Undo().outcome, UndoOutcome::kUndone);
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 4}));

  EXPECT_EQ(session_.SetRowMode(RowMode::kFlaggedOnly), 2u);
  EXPECT_EQ(Threads(), (std::vector<std::string>{"100", "102"}));
  EXPECT_EQ(session_.SetRowMode(RowMode::kAllRecords), 6u);
  // In all-records mode Step returns timeline rows: Last is 4 and Previous is 0.
  EXPECT_EQ(session_.Step(NavigationStep::kLast), 4u);
  EXPECT_EQ(session_.Step(NavigationStep::kPrevious), 0u);

  // F5 reads every log again and flags them by the same steps.
  const ReloadResult reloaded = session_.Reload(0);
  ASSERT_EQ(reloaded.outcome, ReloadOutcome::kReloaded);
  // Reload gives {0, 4} again, which is the flag followed by the unflag; the undone invert is not
  // replayed.
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 4}));
  EXPECT_EQ(session_.Logs().LogCount(), 2u);
}

// Rotated logs as the server leaves them: only the newest is still written.
TEST_F(LogSetSessionTest, TheNewestLogGrowsTheListAndAnOlderOneThatChangesIsNamed) {
  // Tuesday has four records, but only the first two are written at first; the rest arrive by
  // Append.
  const std::vector<LogRecord> tuesday = Minutes(kJuly3At2200 + 86400, 4, 2);
  const std::string mon = Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string tue = Write("tue.pmlog", {tuesday[0], tuesday[1]});
  ASSERT_EQ(session_.OpenLogs({tue, mon}).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session_.Flag(kEventId, "135").outcome, FlagOutcome::kDone);
  // Mon holds rows 0–2 and tue rows 3–4; event 135 on even records gives mon's rows 0 and 2 and
  // tue's row 3.
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3}));
  session_.Follow().Set(true);

  Append(tue, {tuesday[2], tuesday[3]});
  const LiveUpdate grown = session_.Refresh();
  EXPECT_EQ(grown.change, LogChange::kGrew);
  EXPECT_EQ(grown.appendedRecords, 2u);
  // The two appended records land at rows 5 and 6; record 2 has event 135 and becomes flag 5, and
  // rowToShow points at the new last row because Follow is on.
  EXPECT_EQ(grown.newlyFlagged, 1u);  // event 135 on tuesday's third record
  EXPECT_TRUE(grown.rowCountChanged);
  EXPECT_EQ(grown.rowToShow, 6u);
  EXPECT_EQ(Threads(), (std::vector<std::string>{"100", "101", "102", "200", "201", "202", "203"}));
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3, 5}));
  EXPECT_EQ(session_.LiveNotice(), "");
  // A second refresh with nothing new appends nothing.
  EXPECT_EQ(session_.Refresh().appendedRecords, 0u);

  // Records added to an older log would fall inside the list: they wait for F5, which is said.
  Append(mon, Minutes(kJuly3At2200 + 180, 1, 1));
  const LiveUpdate older = session_.Refresh();
  EXPECT_FALSE(older.rowCountChanged);
  EXPECT_TRUE(older.statusChanged);
  EXPECT_EQ(session_.LiveNotice(),
            "mon.pmlog has new records; they join the list when the logs are reloaded (F5).");
  // The row count stays at 7 until the reload.
  EXPECT_EQ(session_.RowCount(), 7u);

  ASSERT_EQ(session_.Reload(0).outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(session_.LiveNotice(), "");
  // The new mon record is Minutes' record 0 again, so it shows thread 100 at row 3, after 102.
  EXPECT_EQ(Threads(),
            (std::vector<std::string>{"100", "101", "102", "100", "200", "201", "202", "203"}));
  // F5 in the window counts the records of every log, not the first log's.
  WindowSession window;
  ASSERT_EQ(window.Session().OpenLogs({tue, mon}).outcome, OpenOutcome::kLoaded);
  // WindowSession's reload message counts all eight records across both logs.
  EXPECT_EQ(window.Reload(0, {}).result, "Reloaded: 8 records.");
}

TEST_F(LogSetSessionTest, GoToTakesALogAndItsRecordByNameOrPlace) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string b = Write("b.pmlog", Minutes(kJuly3At2200 + 30, 3, 2));
  ASSERT_EQ(session_.OpenLogs({a, b}).outcome, OpenOutcome::kLoaded);

  // A log name and a record number within it: b's record 2 is row 5 in the interleaved list.
  const GoToRowResult byName = GoToInSession(session_, "b.pmlog#2", {});
  EXPECT_EQ(byName.row, 5u);
  EXPECT_EQ(byName.message, "Went to record 5 \xC2\xB7 22:02:30");
  // "1#1" names a log by place, 1 being a, and surrounding spaces are ignored; a's record 1 is row
  // 2 and b's record 0 is row 1.
  EXPECT_EQ(GoToInSession(session_, " 1#1 ", {}).row, 2u);
  EXPECT_EQ(GoToInSession(session_, "2#0", {}).row, 1u);
  // A timeline number and a time as with one log.
  EXPECT_EQ(GoToInSession(session_, "3", {}).row, 3u);
  // Rows are at 22:00:00, 22:00:30, 22:01:00 and 22:01:30, so 22:01:10 goes to row 3.
  EXPECT_EQ(GoToInSession(session_, "22:01:10", {}).row, 3u);

  const GoToRowResult noLog = GoToInSession(session_, "c.pmlog#1", {});
  EXPECT_FALSE(noLog.row);
  EXPECT_EQ(noLog.message,
            "Go to: no log is named \"c.pmlog\"; give its file name or its place, 1 to 2");
  // Place 3 is outside 1 to 2, so "3" is read as a name and no log has it; an empty string means
  // the input is usable.
  EXPECT_EQ(GoToInputProblem(session_, "3#0"),
            "Go to: no log is named \"3\"; give its file name or its place, 1 to 2");
  EXPECT_EQ(GoToInputProblem(session_, "a.pmlog#2"), "");
  // a has three records, numbered 0 to 2.
  const GoToRowResult noRecord = GoToInSession(session_, "a.pmlog#3", {});
  EXPECT_FALSE(noRecord.row);
  EXPECT_EQ(noRecord.message,
            "Go to: a.pmlog has no record \"3\"; its records are numbered 0 to 2");
  // Focus row 3 comes from the earlier successful Go to "3".
  EXPECT_EQ(session_.Selection().FocusRow(), 3);  // a failed Go to leaves the selection alone
}

// A time that the earliest log holds is found there: a later log, which here would need a whole
// pass (a record out of time order), is not read at all.
TEST_F(LogSetSessionTest, GoToATimeEndsInTheLogThatHoldsIt) {
  std::vector<LogRecord> tuesday = Minutes(kJuly3At2200 + 86400, 5, 2);
  // Tue's record 2 is set an hour before tue begins, so tue is out of time order.
  tuesday[2].time = kJuly3At2200 + 86400 - 3600;
  const std::string mon = Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string tue = Write("tue.pmlog", tuesday);
  ASSERT_EQ(session_.OpenLogs({tue, mon}).outcome, OpenOutcome::kLoaded);
  int passes = 0;
  // The callback counts the passes and cancels every one; no pass is expected because mon already
  // holds 22:01.
  const auto refuse = [&passes](uint64_t, uint64_t) {
    ++passes;
    return false;  // a pass would be cancelled, and nothing found
  };
  // Mon's record at 22:01 is row 1.
  EXPECT_EQ(GoToInSession(session_, "22:01:00", refuse).row, 1u);
  EXPECT_EQ(passes, 0);
}

// File > recent entry of a set opens the set again, in another window as in this one.
TEST_F(LogSetSessionTest, ARecentSetOpensAsTheSameList) {
  const std::string mon = Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string tue = Write("tue.pmlog", Minutes(kJuly3At2200 + 86400, 2, 2));
  ASSERT_EQ(session_.OpenLogs({tue, mon}).outcome, OpenOutcome::kLoaded);
  ASSERT_FALSE(RecentFileEntries().empty());
  // The label is the title without the program name.
  EXPECT_EQ(RecentFileEntries().front().label, "tue.pmlog and 1 more");
  WindowSession other;
  // OpenRecent(0) in a second window opens the same set, with the same title and rows.
  [[maybe_unused]] const WindowUpdate opened = other.OpenRecent(0);
  EXPECT_TRUE(other.Session().SeveralLogs());
  EXPECT_EQ(other.Session().RowCount(), 5u);
  EXPECT_EQ(other.Session().Title(), "tue.pmlog and 1 more PelmoraLog");
}

TEST_F(LogSetSessionTest, StatusNamesTheFocusedRecordsLog) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string b = Write("b.pmlog", Minutes(kJuly3At2200 + 30, 3, 2));
  ASSERT_EQ(session_.OpenLogs({a, b}).outcome, OpenOutcome::kLoaded);
  // Row 3 is b's record 1, at 22:01:30; the focus text ends with log#record.
  session_.Selection().SelectOnly(3);
  const StatusLine line = StatusLineOf(session_, kEnglish);
  EXPECT_EQ(line.focus, "Record 3 \xC2\xB7 2024-07-03 22:01:30 \xC2\xB7 b.pmlog#1");
  EXPECT_EQ(line.counts.find("6 records"), 0u) << line.counts;
}

TEST_F(LogSetSessionTest, CopyKeepsSevenColumnsAndExportNamesEachRecordsLog) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 2, 1));
  const std::string b = Write("b.pmlog", Minutes(kJuly3At2200 + 30, 2, 2));
  ASSERT_EQ(session_.OpenLogs({a, b}).outcome, OpenOutcome::kLoaded);
  session_.Selection().SelectOnly(1);
  const CopyText copied = session_.CopySelection(1 << 20);
  ASSERT_EQ(copied.outcome, CopyOutcome::kDone);
  EXPECT_EQ(copied.text.find("b.pmlog"), std::string::npos);
  // Row 1 is b's first record, thread 200; the copy keeps the seven columns and adds no log name.
  EXPECT_NE(copied.text.find("22:00:30,  200,  0,  135,  10.0.0.1,  ,  log2\r\n"),
            std::string::npos)
      << copied.text;

  const std::string target = folder_.directory() + "/all.csv";
  const SessionExportResult exported =
      ExportFromSession(session_, ExportChoice::kAllRecords, ExportFormat::kCsv, target, {});
  ASSERT_EQ(exported.result.outcome, ExportOutcome::kDone) << exported.message;
  EXPECT_EQ(exported.result.records, 4u);
  const std::string csv = ReadWhole(target);
  EXPECT_NE(csv.find(",Log\r\n"), std::string::npos) << csv;
  EXPECT_NE(
      csv.find("\r\n1,\"2024-07-03T22:00:30\",\"22:00:30\",200,0,135,\"10.0.0.1\",\"\",\"log2\","
               "\"b.pmlog\"\r\n"),
      std::string::npos)
      << csv;
  // The logs themselves are never the target.
  EXPECT_EQ(ExportFromSession(session_, ExportChoice::kAllRecords, ExportFormat::kCsv, b, {})
                .result.refusal,
            ExportRefusal::kSameFileAsLog);
  EXPECT_EQ(ReadWhole(b).size(), 2 * sizeof(LogRecord));
}

TEST_F(LogSetSessionTest, NonAsciiFileNamesNameTheirLogs) {
  const std::string greek = Write("\xCE\xB4\xCE\xB5\xCF\x85\xCF\x84\xCE\xAD\xCF\x81\xCE\xB1.pmlog",
                                  Minutes(kJuly3At2200, 2, 1));  // Δευτέρα
  const std::string turkish = Write("sal\xC4\xB1.pmlog", Minutes(kJuly3At2200 + 3600, 2, 2));
  // Non-ASCII file names pass unchanged through the title, Go to and LogNameOf.
  ASSERT_EQ(session_.OpenLogs({greek, turkish}).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(session_.Title(),
            "\xCE\xB4\xCE\xB5\xCF\x85\xCF\x84\xCE\xAD\xCF\x81\xCE\xB1.pmlog and 1 more PelmoraLog");
  // The second log starts an hour later, so its record 1 is row 3.
  EXPECT_EQ(GoToInSession(session_, "sal\xC4\xB1.pmlog#1", {}).row, 3u);
  EXPECT_EQ(session_.Rows().LogNameOf(2), "sal\xC4\xB1.pmlog");
}

TEST_F(LogSetSessionTest, AnUnreadableMemberIsNamedAndNothingIsHalfOpen) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 2, 1));
  const std::string single = Write("single.pmlog", Minutes(kJuly3At2200, 4, 5));
  ASSERT_EQ(session_.Open(single).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session_.Flag(kEventId, "135").outcome, FlagOutcome::kDone);

  const std::string missing = folder_.directory() + "/gone.pmlog";
  // One missing member fails the whole open, and the reason names that member.
  const OpenResult failed = session_.OpenLogs({a, missing});
  EXPECT_EQ(failed.outcome, OpenOutcome::kFailed);
  EXPECT_NE(failed.reason.find("gone.pmlog"), std::string::npos) << failed.reason;
  // The log open before stays as it was, flags and all.
  EXPECT_FALSE(session_.SeveralLogs());
  EXPECT_EQ(session_.RowCount(), 4u);
  EXPECT_EQ(session_.Flags().Count(), 2u);
  EXPECT_EQ(session_.Title(), "single.pmlog PelmoraLog");
}

TEST_F(LogSetSessionTest, OnePathIsOneLogAsBefore) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 2, 1));
  ASSERT_EQ(session_.OpenLogs({a}).outcome, OpenOutcome::kLoaded);
  EXPECT_FALSE(session_.SeveralLogs());
  EXPECT_EQ(session_.Title(), "a.pmlog PelmoraLog");
  // A single log gives its rows no log name.
  EXPECT_EQ(session_.Rows().LogNameOf(0), "");
  // A folder of one log is that log.
  ASSERT_EQ(session_.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
  EXPECT_FALSE(session_.SeveralLogs());
  EXPECT_EQ(session_.Title(), "a.pmlog PelmoraLog");
  // A folder without a log opens nothing.
  const OpenResult empty = session_.OpenLogs({folder_.directory() + "/none"});
  EXPECT_EQ(empty.outcome, OpenOutcome::kFailed);
}

}  // namespace
}  // namespace pelmora
