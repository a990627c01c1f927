// The flags of a set of logs kept between sessions: each log's share in a file of its own for the
// set, back at the positions the logs take when the same set opens again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logmodel/utf8_path.h"
#include "session/absolute_path.h"
#include "session/kept_flags.h"
#include "session/log_set_fixture.h"
#include "session/recent_file_entries.h"
#include "session/window_session.h"
#include "settings/kept_flags_folder.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using test::kDay;
using test::kJuly3At2200;
using test::Minutes;

// The flag and unflag calls take the field as an int, so the three search fields used here are
// cast once.
constexpr int kEventId = static_cast<int>(SearchField::kEventId);
constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
constexpr int kDescription = static_cast<int>(SearchField::kDescription);
// "Salı.pmlog": Tuesday in Turkish.
const std::string kTuesday = "Sal\xC4\xB1.pmlog";
// The message a reopened set gives when its kept files hold the result of FlagTwoSteps: two
// flagged records, rows 0 and 3, from the two searches.
const std::string kRestoredTwo =
    "Flags restored: 2 records flagged by 2 searches. Ctrl+Z drops them.";

// Reads a kept file byte for byte, with the UTF-8 path converted first; if the file cannot be
// opened, nothing is read and the result is empty.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Write, Append and folder_ come from the base fixture, and monday_ and tuesday_ hold the paths
// that Write returns.
class SetKeptFlagsTest : public test::LogSetFixture {
 protected:
  // Monday's three records and Tuesday's two, end to end: rows 100 101 102 200 201.
  void WriteMondayAndTuesday() {
    monday_ = Write("mon.pmlog", Minutes(kJuly3At2200, 3, 1));
    // Tuesday's file has the non-ASCII name, so every kept-file path built from it goes through
    // the UTF-8 path helpers.
    tuesday_ = Write(kTuesday, Minutes(kJuly3At2200 + kDay, 2, 2));
  }

  // Flags event 135 (rows 0 2 3) and unflags Thread 102: rows 0 and 3 stay flagged.
  static void FlagTwoSteps(WindowSession& window) {
    ASSERT_FALSE(window.Flag(kEventId, "135", {}).refused);
    ASSERT_FALSE(window.Unflag(kThreadId, "102", {}).refused);
  }

  // The kept file of `log` in the set named `named`.
  static KeptFlagsRead KeptOf(const std::string& log, const std::vector<std::string>& named) {
    // The two-argument ReadKeptFlags reads the log's share under the set's key, which is
    // RecentSetText of the logs in the order they are named; the one-argument form reads the log's
    // own file as a lone log.
    return ReadKeptFlags(AbsolutePath(log), RecentSetText(named));
  }

  std::string monday_;
  std::string tuesday_;
};

TEST_F(SetKeptFlagsTest, RotatedSetReopenedFromRecentFilesGetsFlagsAndStepsBack) {
  WriteMondayAndTuesday();
  std::vector<FlagStep> steps;
  {
    // The window lives in its own scope, so it has closed and kept its files before the reads
    // below.
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs({monday_, tuesday_}).refused);
    FlagTwoSteps(window);
    // The steps are copied while the window is open, to compare them with the steps the reopened
    // set restores.
    steps = window.Session().Steps();
  }
  // Each log's file holds its own records.
  EXPECT_EQ(KeptOf(monday_, {monday_, tuesday_}).flags.flagged.Indices(),
            (std::vector<uint32_t>{0}));
  // Row 3 is Tuesday's first record, because Monday's three records come before it, so Tuesday
  // keeps it as its own index 0.
  EXPECT_EQ(KeptOf(tuesday_, {monday_, tuesday_}).flags.flagged.Indices(),
            (std::vector<uint32_t>{0}));

  WindowSession window;
  // The most recent entry is the set that just closed, so entry 0 reopens both logs as one set.
  const WindowUpdate opened = window.OpenRecent(0);
  ASSERT_TRUE(window.Session().SeveralLogs());
  EXPECT_EQ(opened.result, kRestoredTwo);
  EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0, 3}));
  EXPECT_EQ(window.Session().Steps(), steps);
  EXPECT_EQ(window.Undo().result, "Undone: Restore Flags; 0 records flagged");
  // After the undo, Monday's file for the set has nothing left to read, even though the window is
  // still open.
  EXPECT_EQ(KeptOf(monday_, {monday_, tuesday_}).state, KeptFlagsState::kNone);

  // The same logs named in another order are another set: nothing of the first comes back.
  WindowSession reordered;
  // An empty result means no restore message: the reversed order gives a different set key, so no
  // file is found.
  EXPECT_EQ(reordered.OpenLogs({tuesday_, monday_}).result, "");
  EXPECT_TRUE(reordered.Session().Flags().Empty());
}

TEST_F(SetKeptFlagsTest, InterleavedLogsGetTheirFlagsBackAtTheirPositions) {
  const std::string a = Write("a.pmlog", Minutes(kJuly3At2200, 3, 1));
  const std::string b = Write("b.pmlog", Minutes(kJuly3At2200 + 30, 3, 2));
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs({a, b}).refused);
    // Rows 100 200 101 201 102 202: event 135 on 0 1 4 5; without log2 0 4; inverted 1 2 3 5.
    ASSERT_FALSE(window.Flag(kEventId, "135", {}).refused);
    ASSERT_FALSE(window.Unflag(kDescription, "log2", {}).refused);
    ASSERT_FALSE(window.InvertFlags().refused);
    ASSERT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{1, 2, 3, 5}));
  }
  // Log a holds rows 0, 2 and 4, so of the flagged rows 1, 2, 3 and 5 it owns row 2, its index 1;
  // log b holds rows 1, 3 and 5, all flagged, which are its indices 0, 1 and 2.
  EXPECT_EQ(KeptOf(a, {a, b}).flags.flagged.Indices(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(KeptOf(b, {a, b}).flags.flagged.Indices(), (std::vector<uint32_t>{0, 1, 2}));
  WindowSession window;
  EXPECT_EQ(window.OpenLogs({a, b}).result,
            "Flags restored: 4 records flagged by 3 searches. Ctrl+Z drops them.");
  EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{1, 2, 3, 5}));
  // The steps are Flag, Unflag and InvertFlags.
  EXPECT_EQ(window.Session().Steps().size(), 3u);
}

TEST_F(SetKeptFlagsTest, RecordsALogGainedSinceAreFlaggedByTheSteps) {
  WriteMondayAndTuesday();
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs({monday_, tuesday_}).refused);
    FlagTwoSteps(window);
  }
  Append(tuesday_, Minutes(kJuly3At2200 + kDay + 120, 2, 3));  // 300 (event 135) and 301
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs({monday_, tuesday_}).refused);
    // Row 5 is the appended record 300. No kept share covers it, so the restored steps decide it,
    // and event 135 flags it, while record 301 at row 6 stays unflagged.
    EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0, 3, 5}));
  }
  // Kept as the log is now when the window closed, so that its new records count as seen.
  EXPECT_EQ(KeptOf(tuesday_, {monday_, tuesday_}).flags.log.recordCount, 4u);
}

TEST_F(SetKeptFlagsTest, AReplacedLogLosesItsShareAloneAndItsFileStays) {
  WriteMondayAndTuesday();
  const std::string wednesday = Write("wed.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 2, 3));
  const std::vector<std::string> week{monday_, tuesday_, wednesday};
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs(week).refused);
    FlagTwoSteps(window);  // rows 100 101 102 200 201 300 301: 0 3 5
  }
  const std::string keptTuesday = KeptFlagsPath(AbsolutePath(tuesday_), RecentSetText(week));
  const std::string before = ReadWhole(keptTuesday);
  ASSERT_FALSE(before.empty());
  // Another Tuesday of the same length and hours: another first record.
  std::vector<LogRecord> other = Minutes(kJuly3At2200 + kDay, 2, 2);
  // Only the first record's event changes, so this Tuesday no longer matches the log that its kept
  // file describes.
  other[0].event = 101;
  Write(kTuesday, other);

  WindowSession window;
  // The message still counts two records: Monday's row 0 and Wednesday's row 5 come back, while
  // Tuesday's row 3 is dropped.
  EXPECT_EQ(window.OpenLogs(week).result, kRestoredTwo);
  EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0, 5}));
  EXPECT_EQ(window.Session().Steps().size(), 2u);
  // The window is still open here, so an unchanged file shows that opening the set did not rewrite
  // or delete Tuesday's share.
  EXPECT_EQ(ReadWhole(keptTuesday), before);
}

TEST_F(SetKeptFlagsTest, ADamagedFileIsSaidAndTheOtherLogsGetTheirFlags) {
  WriteMondayAndTuesday();
  const std::vector<std::string> set{monday_, tuesday_};
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs(set).refused);
    FlagTwoSteps(window);
  }
  // Appending a line that starts with a control byte damages Tuesday's kept file for this set.
  std::ofstream(PathFromUtf8(KeptFlagsPath(AbsolutePath(tuesday_), RecentSetText(set))),
                std::ios::binary | std::ios::app)
      << "\x01garbage line\n";
  WindowSession window;
  EXPECT_EQ(window.OpenLogs(set).result,
            "The flags kept for this log are damaged and were ignored.");
  // Only Monday's share comes back; Tuesday's row 3 is lost along with its damaged file.
  EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0}));
}

TEST_F(SetKeptFlagsTest, ALogAloneAndInASetKeepFlagsApart) {
  WriteMondayAndTuesday();
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(monday_).refused);
    ASSERT_FALSE(window.Flag(kThreadId, "101", {}).refused);
    ASSERT_FALSE(window.OpenLogs({monday_, tuesday_}).refused);
    // Opening the set in the same window starts it with no flags; Monday's lone flag is not
    // carried into the set.
    EXPECT_TRUE(window.Session().Flags().Empty());
    FlagTwoSteps(window);
  }
  {
    WindowSession window;
    EXPECT_EQ(window.Open(monday_).result,
              "Flags restored: 1 record flagged by 1 search. Ctrl+Z drops them.");
    // Thread 101 is Monday's second record, so the lone log gets back its index 1.
    EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{1}));
  }
  WindowSession window;
  EXPECT_EQ(window.OpenLogs({monday_, tuesday_}).result, kRestoredTwo);
  EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0, 3}));
  // Clearing the set's flags leaves the log's own.
  [[maybe_unused]] const WindowUpdate cleared = window.ClearFlags();
  // Clearing removes the set's Monday file at once, while the window is still open.
  EXPECT_EQ(KeptOf(monday_, {monday_, tuesday_}).state, KeptFlagsState::kNone);
  EXPECT_EQ(ReadKeptFlags(AbsolutePath(monday_)).state, KeptFlagsState::kRead);
}

TEST_F(SetKeptFlagsTest, AFolderRestoresItsLogsAndFlagsANewOneByTheSteps) {
  WriteMondayAndTuesday();
  // The set is named by the folder alone, so a log added to the folder later still belongs to the
  // same set key.
  const std::vector<std::string> folder{folder_.directory()};
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs(folder).refused);
    FlagTwoSteps(window);
  }
  // A flag the steps would not give shows that Monday's share comes from its file.
  KeptFlagsRead kept = KeptOf(monday_, folder);
  ASSERT_EQ(kept.state, KeptFlagsState::kRead);
  // The result below leaves row 2 unflagged, so this range adds index 1 only.
  kept.flags.flagged.AddRange(1, 2);
  // The edited share is written back under the folder's key, at the path of the log that the kept
  // file records.
  ASSERT_TRUE(KeepFlags(kept.flags.log.path, kept.flags, RecentSetText(folder)));

  // Wednesday's three records become rows 5, 6 and 7, and the steps flag rows 5 and 7.
  Write("wed.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 3, 3));  // 300 and 302: event 135
  WindowSession window;
  EXPECT_EQ(window.OpenLogs(folder).result,
            "Flags restored: 5 records flagged by 2 searches. Ctrl+Z drops them.");
  // Row 1 shows that Monday's share was read from its file; rows 5 and 7 come from running the
  // steps on the new log.
  EXPECT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0, 1, 3, 5, 7}));
}

TEST_F(SetKeptFlagsTest, ALogThatJoinsLiveIsKeptWithTheSet) {
  WriteMondayAndTuesday();
  const std::vector<std::string> folder{folder_.directory()};
  const std::string wednesday = folder_.directory() + "/wed.pmlog";
  {
    WindowSession window;
    ASSERT_FALSE(window.OpenLogs(folder).refused);
    FlagTwoSteps(window);
    Write("wed.pmlog", Minutes(kJuly3At2200 + 2 * kDay, 3, 3));
    // The live look finds the new file in the open folder and adds it to the set before the window
    // closes.
    ASSERT_TRUE(window.LiveLook().title);
    ASSERT_EQ(window.Session().Flags().Indices(), (std::vector<uint32_t>{0, 3, 5, 7}));
  }
  // Rows 5 and 7 are Wednesday's indices 0 and 2, kept under the folder's key when the window
  // closes.
  EXPECT_EQ(KeptOf(wednesday, folder).flags.flagged.Indices(), (std::vector<uint32_t>{0, 2}));
}

// The bound counts a set as one, whatever number of logs it holds, and its files go together.
TEST_F(SetKeptFlagsTest, ASetsFilesCountAsOneAgainstTheBound) {
  SavedFlags flags;
  flags.flagged.AddRange(0, 1);
  // The kept flags describe a one-record log, and KeepFlags takes this description directly, so
  // none of these log paths has to exist.
  flags.log.recordCount = 1;
  flags.log.size = 312;
  flags.log.firstRecordHash = 1;
  const auto now = fs::file_time_type::clock::now();
  const std::vector<std::string> set{"/logs/a.pmlog", "/logs/b.pmlog", "/logs/c.pmlog"};
  const std::string key = RecentSetText(set);
  for (const std::string& log : set) {
    ASSERT_TRUE(KeepFlags(log, flags, key));
    // The set's three files are dated 200 minutes back, older than every lone log's file.
    fs::last_write_time(PathFromUtf8(KeptFlagsPath(log, key)), now - std::chrono::minutes(200));
  }
  // The loop adds one fewer lone log than kKeptFlagFiles, so together with the set the owners
  // reach the bound exactly.
  for (int i = 0; i + 1 < static_cast<int>(kKeptFlagFiles); ++i) {
    const std::string log = "/logs/" + std::to_string(i) + ".pmlog";
    ASSERT_TRUE(KeepFlags(log, flags));
    // The lone files run from 100 minutes old for log 0 to newer for each later log, so log 0 is
    // the oldest of them but still newer than the set.
    fs::last_write_time(PathFromUtf8(KeptFlagsPath(log)), now - std::chrono::minutes(100 - i));
  }
  // Fifty owners in 52 files: nothing goes yet.
  for (const std::string& log : set) {
    EXPECT_TRUE(fs::exists(PathFromUtf8(KeptFlagsPath(log, key))));
  }
  // One more owner goes past the bound: the oldest owner, the whole set, is removed with all three
  // of its files, while log 0's file stays.
  ASSERT_TRUE(KeepFlags("/logs/new.pmlog", flags));
  for (const std::string& log : set) {
    EXPECT_FALSE(fs::exists(PathFromUtf8(KeptFlagsPath(log, key))));
  }
  EXPECT_TRUE(fs::exists(PathFromUtf8(KeptFlagsPath("/logs/0.pmlog"))));
}

}  // namespace
}  // namespace pelmora
