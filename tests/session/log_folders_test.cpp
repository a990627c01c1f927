// A folder of logs open in the window: the log the server starts there next joins the list live.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "logmodel/log_timeline.h"
#include "logmodel/utf8_path.h"
#include "session/log_set_fixture.h"
#include "session/window_session.h"
#include "session/window_update.h"

namespace pelmora {
namespace {

using test::kDay;
using test::kJuly3At2200;
using test::Minutes;

constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
// "Çarşamba.pmlog": the day's name in Turkish.
const std::string kWednesday = std::string("\xC3\x87") + "ar\xC5\x9F" + "amba.pmlog";

class LogFoldersTest : public test::LogSetFixture {
 protected:
  // Monday's three records and Tuesday's two, opened as the folder.
  void OpenMondayAndTuesday(LogSession& session) {
    monday_ = Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
    tuesday_ = Write("tue.pmlog", Minutes(kJuly3At2200 + kDay, 2, 2));
    ASSERT_EQ(session.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
    ASSERT_EQ(session.Logs().LogCount(), 2u);
  }

  std::string monday_;
  std::string tuesday_;
};

// Daily rotation as the window sees it: Wednesday's log appears and is written on.
TEST_F(LogFoldersTest, ANewLogAfterTheEndJoinsFlaggedByTheStepsAndGrowsTheListFromThenOn) {
  WindowSession window;
  LogSession& session = window.Session();
  OpenMondayAndTuesday(session);
  // Rows 100 101 102 200 201; event 135 on the even records of each log, 302 unflagged.
  ASSERT_EQ(session.Flag(kEventId, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(session.ApplyFlag(FlagOperation::kUnflag, kThreadId, "302").outcome,
            FlagOutcome::kDone);
  session.Selection().SelectOnly(1);
  session.Follow().Set(true);

  const std::string wednesday = Write(kWednesday, Minutes(kJuly3At2200 + 2 * kDay, 4, 3));
  const WindowUpdate joined = window.LiveLook();
  EXPECT_EQ(joined.result, kWednesday + " joined the list (4 records).");
  EXPECT_EQ(joined.title, "mon.pmlog and 2 more PelmoraLog");
  EXPECT_TRUE(joined.watchChanged);
  EXPECT_EQ(joined.rows, RowsChange::kRearranged);
  EXPECT_EQ(joined.rowToShow, 8u);
  EXPECT_EQ(ThreadsOf(session), (std::vector<std::string>{"100", "101", "102", "200", "201", "300",
                                                          "301", "302", "303"}));
  EXPECT_EQ(session.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3, 5}));
  EXPECT_EQ(session.Selection().FocusRow(), 1);
  EXPECT_EQ(session.Rows().LogNameOf(6), kWednesday);
  EXPECT_EQ(session.LiveNotice(), "");

  // Said once: the next look finds nothing new.
  const WindowUpdate quiet = window.LiveLook();
  EXPECT_FALSE(quiet.result);
  EXPECT_FALSE(quiet.title);
  EXPECT_EQ(session.Logs().LogCount(), 3u);

  // Wednesday's log is the one the server writes now: its records grow the list.
  Append(wednesday, Minutes(kJuly3At2200 + 2 * kDay + 240, 2, 4));
  const LiveUpdate grown = session.Refresh();
  EXPECT_EQ(grown.appendedRecords, 2u);
  EXPECT_EQ(grown.rowToShow, 10u);
  EXPECT_EQ(session.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3, 5, 9}));

  // Undo puts back the flags before the Unflag: the records that joined since go through the
  // steps put back, each read in its own log.
  ASSERT_EQ(session.Undo().outcome, UndoOutcome::kUndone);
  EXPECT_EQ(session.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3, 5, 7, 9}));
}

// A folder that held one log opens as that log; its next log turns the window into a set of two
// without moving a flag, a note or the selection.
TEST_F(LogFoldersTest, AFolderOfOneLogBecomesASetWhenTheNextLogJoins) {
  Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  ASSERT_EQ(session_.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
  ASSERT_FALSE(session_.SeveralLogs());
  ASSERT_EQ(session_.Flag(kEventId, "135").outcome, FlagOutcome::kDone);
  session_.SetNote(1, "kargo");
  session_.Selection().SelectOnly(2);

  const std::string tuesday = Write("tue.pmlog", Minutes(kJuly3At2200 + kDay, 2, 2));
  const LiveUpdate joined = session_.Refresh();
  EXPECT_TRUE(joined.logJoined);
  EXPECT_EQ(joined.appendedRecords, 2u);
  EXPECT_TRUE(session_.SeveralLogs());
  EXPECT_EQ(session_.Title(), "mon.pmlog and 1 more PelmoraLog");
  EXPECT_EQ(Threads(), (std::vector<std::string>{"100", "101", "102", "200", "201"}));
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3}));
  ASSERT_NE(session_.Rows().RowNote(1), nullptr);
  EXPECT_EQ(*session_.Rows().RowNote(1), "kargo");
  EXPECT_EQ(session_.Selection().FocusRow(), 2);

  Append(tuesday, Minutes(kJuly3At2200 + kDay + 120, 1, 3));
  EXPECT_EQ(session_.Refresh().appendedRecords, 1u);
  EXPECT_EQ(Threads().back(), "300");
}

// A log that would fall inside the list leaves it as it is until F5, which reads the folder anew;
// files named one by one bring no folder to look in.
TEST_F(LogFoldersTest, ALogThatDoesNotGoAtTheEndIsSaidAndReloadPlacesIt) {
  Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string tue = Write("tue.pmlog", Minutes(kJuly3At2200 + kDay, 2, 2));
  const std::string mon = folder_.directory() + "/mon.pmlog";
  ASSERT_EQ(session_.OpenLogs({mon, tue}).outcome, OpenOutcome::kLoaded);
  Write("wed.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 2, 3));
  EXPECT_FALSE(session_.Refresh().logJoined);
  EXPECT_EQ(session_.Logs().LogCount(), 2u);

  WindowSession window;
  LogSession& session = window.Session();
  ASSERT_EQ(session.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session.Flag(kEventId, "135").outcome, FlagOutcome::kDone);
  const std::vector<std::string> before = ThreadsOf(session);

  Write("sun.pmlog", Minutes(kJuly3At2200 - kDay, 2, 5));  // the day before the list begins
  const LiveUpdate earlier = session.Refresh();
  EXPECT_FALSE(earlier.logJoined);
  EXPECT_TRUE(earlier.statusChanged);
  EXPECT_EQ(session.LiveNotice(),
            "sun.pmlog appeared in the folder; its records do not all come after the list's, so "
            "it joins the list when the logs are reloaded (F5).");
  EXPECT_FALSE(session.Refresh().statusChanged);  // said once, and it stays

  // Starting before the list's last record: it would interleave with Wednesday's.
  Write("wed-b.pmlog", Minutes(kJuly3At2200 + 2 * kDay + 30, 2, 6));
  EXPECT_EQ(window.LiveLook().result,
            "wed-b.pmlog appeared in the folder; its records do not all come after the list's, "
            "so it joins the list when the logs are reloaded (F5).");
  EXPECT_EQ(ThreadsOf(session), before);

  const WindowUpdate reloaded = window.Reload(0, {});
  EXPECT_EQ(reloaded.title, "mon.pmlog and 4 more PelmoraLog");
  EXPECT_EQ(ThreadsOf(session), (std::vector<std::string>{"500", "501", "100", "101", "102", "200",
                                                          "201", "300", "600", "301", "601"}));
  EXPECT_EQ(session.Flags().Indices(), (std::vector<uint32_t>{0, 2, 4, 5, 7, 8}));
  EXPECT_EQ(session.LiveNotice(), "");
  EXPECT_FALSE(session.Refresh().statusChanged);
}

// F5 slots earlier and interleaving logs in among the list's: every position after them moves,
// and the selection, the focus and the top of the view stay on their records.
TEST_F(LogFoldersTest, AReloadThatSlotsLogsInKeepsTheSelectionOnItsRecords) {
  WindowSession window;
  LogSession& session = window.Session();
  OpenMondayAndTuesday(session);  // 100 101 102 200 201
  Write("wed.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 2, 3));
  ASSERT_EQ(window.Reload(0, {}).title, "mon.pmlog and 2 more PelmoraLog");
  ASSERT_EQ(session.Flag(kEventId, "135").outcome, FlagOutcome::kDone);  // 100 102 200 300
  session.Selection().Replace({{2, 3}}, 5, 2);                           // 102-200, focus 300
  Write("sun.pmlog", Minutes(kJuly3At2200 - kDay, 2, 5));
  Write("wed-b.pmlog", Minutes(kJuly3At2200 + 2 * kDay + 30, 2, 6));

  const WindowUpdate reloaded = window.Reload(3, {});
  ASSERT_EQ(ThreadsOf(session), (std::vector<std::string>{"500", "501", "100", "101", "102", "200",
                                                          "201", "300", "600", "301", "601"}));
  EXPECT_EQ(session.Selection().Selection().Ranges(), (std::vector<RowRange>{{4, 5}}));
  EXPECT_EQ(session.Selection().FocusRow(), 7);
  EXPECT_EQ(session.Selection().AnchorRow(), 4);
  EXPECT_EQ(reloaded.rowToShow, 5u);  // "200", the top row before

  // In the flagged-only view the rows are the flags: 500 100 102 200 300 600.
  ASSERT_TRUE(window.SetFlaggedOnly(true).flaggedOnlyChecked);
  session.Selection().Replace({{2, 3}}, 3, 2);  // 102 and 200, focus on 200
  // 700 and 702 are flagged and fall among Monday's: 500 100 700 102 702 200 300 600.
  Write("mon-b.pmlog", Minutes(kJuly3At2200 + 90, 3, 7));
  const WindowUpdate again = window.Reload(3, {});
  ASSERT_EQ(session.RowCount(), 8u);
  EXPECT_EQ(session.Rows().CellText(3, static_cast<int>(ListColumn::kThread)), "102");
  EXPECT_EQ(session.Selection().Selection().Ranges(), (std::vector<RowRange>{{3, 3}, {5, 5}}));
  EXPECT_EQ(session.Selection().FocusRow(), 5);
  EXPECT_EQ(again.rowToShow, 5u);  // "200", the top row before
}

// Rotation by renaming: the server renames the log it wrote and starts a new one under the old
// name. The renamed file is the log the window holds, followed to its new name; the new file is
// the next log, which joins the end. Neither is said to have appeared, been replaced or deleted.
TEST_F(LogFoldersTest, ALogRenamedByRotationIsFollowedAndTheNewFileUnderItsNameJoins) {
  Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string current = Write("sunucu.pmlog", Minutes(kJuly3At2200 + kDay, 2, 2));
  ASSERT_EQ(session_.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session_.Flag(kEventId, "135").outcome, FlagOutcome::kDone);  // 100 102 200
  session_.Selection().SelectOnly(4);

  const std::string renamed = folder_.directory() + "/sunucu-" + kWednesday;
  std::error_code refused;
  std::filesystem::rename(PathFromUtf8(current), PathFromUtf8(renamed), refused);
  if (refused) {
    // Windows: the window holds its logs without delete sharing, so no rename happens under it.
    GTEST_SKIP() << "a held log cannot be renamed here: " << refused.message();
  }
  Write("sunucu.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 3, 3));
  const LiveUpdate look = session_.Refresh();
  EXPECT_TRUE(look.logJoined);
  EXPECT_EQ(look.joinedText, "sunucu.pmlog joined the list (3 records).");
  EXPECT_EQ(session_.LiveNotice(), "");
  EXPECT_EQ(session_.Logs().NameOf(1), "sunucu-" + kWednesday);
  EXPECT_EQ(Threads(),
            (std::vector<std::string>{"100", "101", "102", "200", "201", "300", "301", "302"}));
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 2, 3, 5, 7}));
  EXPECT_EQ(session_.Selection().FocusRow(), 4);
  EXPECT_FALSE(session_.Refresh().statusChanged);

  // A second name for a log still under its own is no rename: it is a log of its own to place.
  std::filesystem::create_hard_link(PathFromUtf8(folder_.directory() + "/mon.pmlog"),
                                    PathFromUtf8(folder_.directory() + "/mon-copy.pmlog"));
  [[maybe_unused]] const LiveUpdate linked = session_.Refresh();
  EXPECT_EQ(session_.Logs().NameOf(0), "mon.pmlog");
}

// A log is created empty and written a moment later; until it holds a whole record it is neither
// placed nor said.
TEST_F(LogFoldersTest, AnEmptyNewLogJoinsOnceItHoldsAWholeRecord) {
  OpenMondayAndTuesday(session_);
  const std::string wednesday = Write("wed.pmlog", {});
  const LiveUpdate empty = session_.Refresh();
  EXPECT_FALSE(empty.logJoined);
  EXPECT_FALSE(empty.statusChanged);

  const LogRecord first = Minutes(kJuly3At2200 + 2 * kDay, 1, 3).front();
  const std::string bytes(reinterpret_cast<const char*>(&first), sizeof first);
  AppendBytes(wednesday, bytes.substr(0, 100));
  EXPECT_FALSE(session_.Refresh().logJoined);
  EXPECT_EQ(session_.LiveNotice(), "");

  AppendBytes(wednesday, bytes.substr(100));
  const LiveUpdate joined = session_.Refresh();
  EXPECT_TRUE(joined.logJoined);
  EXPECT_EQ(joined.joinedText, "wed.pmlog joined the list (1 record).");
  EXPECT_EQ(Threads().back(), "300");
}

// What cannot join is said once and does not stop the look: a log beside it still joins.
TEST_F(LogFoldersTest, AFileThatIsNoLogIsSaidAndTheNextLogStillJoins) {
  OpenMondayAndTuesday(session_);
  Write("junk.pmlog", {});
  AppendBytes(folder_.directory() + "/junk.pmlog", std::string(500, 'x'));
  std::filesystem::create_directory(PathFromUtf8(folder_.directory() + "/dir.pmlog"));
  Write("wed.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 2, 3));

  const LiveUpdate look = session_.Refresh();
  EXPECT_TRUE(look.logJoined);
  EXPECT_EQ(session_.Logs().LogCount(), 3u);
  EXPECT_EQ(session_.LiveNotice(),
            "junk.pmlog appeared in the folder but may be no log: its first record is no start "
            "record and its size no whole number of records. F5 (reload) shows it as it is.");
  const LiveUpdate again = session_.Refresh();
  EXPECT_FALSE(again.statusChanged);
  EXPECT_FALSE(again.logJoined);
}

TEST_F(LogFoldersTest, ALogPastTheMostLogsOfOneListIsRefusedWithANotice) {
  for (uint32_t log = 0; log < LogTimeline::kMaxLogs; ++log) {
    const std::string number = std::to_string(1000 + log);
    Write(number + ".pmlog", Minutes(kJuly3At2200 + 60 * log, 1, 1));
  }
  ASSERT_EQ(session_.OpenLogs({folder_.directory()}).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session_.Logs().LogCount(), LogTimeline::kMaxLogs);
  Write("2000.pmlog", Minutes(kJuly3At2200 + kDay, 1, 2));
  const LiveUpdate look = session_.Refresh();
  EXPECT_FALSE(look.logJoined);
  EXPECT_EQ(session_.RowCount(), LogTimeline::kMaxLogs);
  EXPECT_EQ(session_.LiveNotice(),
            "2000.pmlog appeared in the folder; the list holds 255 logs, the most one list can "
            "show.");
}

}  // namespace
}  // namespace pelmora
