// A followed log that POSIX lets other processes cut, replace and delete under the mapping, and a
// real writer process appending at a rate while the session looks.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "logmodel/flag_search.h"
#include "logmodel/log_file_support.h"
#include "session/log_session.h"
#include "tools/demo_log_generator.h"

extern char** environ;

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

constexpr int kEventField = static_cast<int>(SearchField::kEventId);

std::vector<LogRecord> Records(uint32_t first, uint32_t count, int32_t event = 135) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    records.push_back(MakeRecord(i, static_cast<int32_t>(i), 0, i % 2 == 0 ? event : 1));
  }
  return records;
}

class LiveSessionPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(Records(0, 100));
    ASSERT_EQ(session_.Open(file_.path()).outcome, OpenOutcome::kLoaded);
    ASSERT_EQ(session_.Flag(kEventField, "135").matched, 50u);  // the even records
  }

  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  LogSession session_;
};

TEST_F(LiveSessionPosixTest, AShrinkDropsTheRowsAndFlagsPastTheEndAndSaysSo) {
  ASSERT_TRUE(session_.Step(NavigationStep::kLast));  // cursor 49, record 98
  session_.Selection().SelectOnly(10);
  session_.Selection().SelectAndFocus(95);
  file_.Resize(40 * kRecordSize);

  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.change, LogChange::kShrank);
  EXPECT_TRUE(update.rowCountChanged);
  EXPECT_TRUE(update.statusChanged);
  EXPECT_EQ(session_.Status(), LiveStatus::kTruncated);
  EXPECT_EQ(session_.RowCount(), 40u);
  EXPECT_EQ(session_.Flags().Count(), 20u);
  EXPECT_EQ(session_.Flags().Indices().back(), 38u);
  EXPECT_EQ(session_.FlagCursor(), -1);  // its flag is gone
  EXPECT_TRUE(session_.Selection().Selection().Contains(10));
  EXPECT_FALSE(session_.Selection().Selection().Contains(95));
  EXPECT_EQ(session_.Selection().FocusRow(), -1);
  // No row past the end shows anything, and the rows left show their records.
  EXPECT_FALSE(session_.Rows().RecordAt(40));
  EXPECT_EQ(session_.Rows().CellText(39, 2), "39");
  EXPECT_FALSE(LiveStatusText(session_.Status()).empty());

  // Growth afterwards is growth again, flagged by the rule, and the status stays.
  file_.AppendRecords(Records(40, 4));
  const LiveUpdate grown = session_.Refresh();
  EXPECT_EQ(grown.appendedRecords, 4u);
  EXPECT_FALSE(grown.statusChanged);
  EXPECT_EQ(session_.Flags().Count(), 22u);
}

TEST_F(LiveSessionPosixTest, AShrinkInTheFlaggedOnlyViewDropsItsRows) {
  session_.SetRowMode(RowMode::kFlaggedOnly);
  session_.Selection().SelectOnly(45);
  file_.Resize(10 * kRecordSize + 100);  // and part of a record
  EXPECT_TRUE(session_.Refresh().rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 5u);
  EXPECT_TRUE(session_.Selection().Selection().Empty());
}

TEST_F(LiveSessionPosixTest, ReplacementIsReportedAndReloadFlagsTheNewFileWithTheSameRules) {
  TempLogFile next;
  next.WriteRecords(Records(0, 30, 136));   // other events: the rule flags none of these
  next.AppendRecords(Records(30, 6, 135));  // 30 32 34
  ASSERT_EQ(std::rename(next.path().c_str(), file_.path().c_str()), 0);

  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.change, LogChange::kReplaced);
  EXPECT_EQ(session_.Status(), LiveStatus::kReplaced);
  EXPECT_EQ(session_.RowCount(), 100u);  // the old file stays shown until the reload

  const ReloadResult reload = session_.Reload(50);
  ASSERT_EQ(reload.outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(session_.Status(), LiveStatus::kNone);
  EXPECT_EQ(session_.RowCount(), 36u);
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{30, 32, 34}));
  EXPECT_EQ(reload.rowToShow, 35u);  // row 50 is gone: the last row instead
}

TEST_F(LiveSessionPosixTest, DeletionIsReportedAndTheRowsStay) {
  ASSERT_EQ(::unlink(file_.path().c_str()), 0);
  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.change, LogChange::kRemoved);
  EXPECT_EQ(session_.Status(), LiveStatus::kRemoved);
  EXPECT_EQ(session_.RowCount(), 100u);
  EXPECT_EQ(session_.Rows().CellText(99, 2), "99");
  EXPECT_EQ(session_.Reload(0).outcome, ReloadOutcome::kFailed);
  EXPECT_EQ(session_.RowCount(), 100u);  // a failed reload keeps what is shown
}

// pmlog-writer appending at a rate, in pieces with pauses between the halves of each record.
class WriterProcess {
 public:
  WriterProcess(const std::string& path, const std::vector<std::string>& options) {
    std::vector<std::string> strings = {PMLOG_WRITER_PATH, "--out", path};
    strings.insert(strings.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& s : strings) {
      argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, PMLOG_WRITER_PATH, nullptr, nullptr, argv.data(), environ), 0);
  }
  ~WriterProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      exitedCleanly_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return pid_ > 0;
  }
  bool ExitedCleanly() const { return exitedCleanly_; }

 private:
  pid_t pid_ = -1;
  bool exitedCleanly_ = false;
};

TEST_F(LiveSessionPosixTest, AWriterAtARateIsFollowedRecordByRecordWithLiveFlags) {
  constexpr uint32_t kWritten = 400;
  DemoLogGenerator generator(3, kWritten);
  std::vector<LogRecord> expected = Records(0, 100);
  for (uint32_t i = 0; i < kWritten; ++i) {
    generator.Next(expected.emplace_back());
  }
  session_.Follow().Set(true);
  WriterProcess writer(file_.path(), {"--records", std::to_string(kWritten), "--rate", "2000",
                                      "--seed", "3", "--split-pause-ms", "1"});
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  uint32_t looks = 0;
  bool writing = true;
  while (writing || session_.RowCount() < expected.size()) {
    writing = writer.Running();
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << session_.RowCount() << " rows";
    const LiveUpdate update = session_.Refresh();
    ++looks;
    // Every row the session shows is a whole record, exactly as written.
    const uint32_t rows = session_.RowCount();
    ASSERT_LE(rows, expected.size());
    ASSERT_EQ(rows, session_.Log().RecordCount());
    if (update.appendedRecords > 0) {
      ASSERT_EQ(update.rowToShow, rows - 1);
      ASSERT_EQ(std::memcmp(session_.Log().Records() + rows - update.appendedRecords,
                            expected.data() + rows - update.appendedRecords,
                            update.appendedRecords * kRecordSize),
                0);
    }
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(writer.ExitedCleanly());
  EXPECT_GT(looks, 10u);
  EXPECT_EQ(session_.Status(), LiveStatus::kNone);
  // The live flags are what the same search over the whole file gives.
  const auto all = FlagSearch(expected.data(), static_cast<uint32_t>(expected.size()),
                              MakeFlagQuery(kEventField, "135"));
  ASSERT_TRUE(all);
  EXPECT_EQ(session_.Flags().Indices(), *all);
  EXPECT_GT(all->size(), 50u);  // the writer's spam rejects were flagged as they came
}

// Appends Records(first, count) one write at a time with O_APPEND, as the server does, and holds
// after the first `pauseAfter` of them until the test has done what it wants done meanwhile.
class AppendingThread {
 public:
  AppendingThread(const std::string& path, uint32_t first, uint32_t count, uint32_t pauseAfter)
      : pauseAfter_(pauseAfter), thread_([this, path, first, count] { Run(path, first, count); }) {}
  ~AppendingThread() {
    Resume();
    thread_.join();
  }
  AppendingThread(const AppendingThread&) = delete;
  AppendingThread& operator=(const AppendingThread&) = delete;

  // Whether the writer holds after its first records, within a generous while.
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 20s, [&] { return held_ || done_; }) && held_;
  }
  void Resume() {
    const std::lock_guard<std::mutex> lock(mutex_);
    resumed_ = true;
    changed_.notify_all();
  }
  bool Done() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }

 private:
  void Run(const std::string& path, uint32_t first, uint32_t count) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    uint32_t written = 0;
    for (const LogRecord& record : Records(first, count)) {
      if (written == pauseAfter_) {
        std::unique_lock<std::mutex> lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return resumed_; });
      }
      if (fd < 0 || ::write(fd, &record, sizeof record) != static_cast<ssize_t>(sizeof record)) {
        break;
      }
      ++written;
    }
    if (fd >= 0) {
      ::close(fd);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }

  const uint32_t pauseAfter_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool resumed_ = false;
  bool done_ = false;
  std::thread thread_;
};

// Everything the file holds now, as whole records.
std::vector<LogRecord> FileRecords(const std::string& path) {
  std::vector<LogRecord> records;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  LogRecord record{};
  while (in != nullptr && std::fread(&record, sizeof record, 1, in) == 1) {
    records.push_back(record);
  }
  if (in != nullptr) {
    std::fclose(in);
  }
  return records;
}

TEST_F(LiveSessionPosixTest, ACopyTruncateWhileTheServerWritesIsFollowedOnWithFreshFlags) {
  AppendingThread writer(file_.path(), 1000, 3000, 50);
  ASSERT_TRUE(writer.WaitUntilHeld());
  ASSERT_EQ(session_.Refresh().appendedRecords, 50u);
  file_.Resize(0);  // copied away and truncated; the server goes on writing
  writer.Resume();
  LiveStatus statusSeen = LiveStatus::kNone;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!writer.Done()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    const LiveUpdate update = session_.Refresh();
    ASSERT_NE(update.change, LogChange::kReplaced);
    if (update.statusChanged) {
      statusSeen = session_.Status();
    }
    std::this_thread::yield();
  }
  [[maybe_unused]] const LiveUpdate last = session_.Refresh();
  // The rows are the file's records since the cut, and their flags what the rule gives them.
  const std::vector<LogRecord> now = FileRecords(file_.path());
  ASSERT_EQ(session_.RowCount(), now.size());
  ASSERT_GT(now.size(), 0u);
  for (uint32_t row : {uint32_t{0}, static_cast<uint32_t>(now.size() / 2),
                       static_cast<uint32_t>(now.size() - 1)}) {
    EXPECT_EQ(session_.Rows().CellText(row, 2), std::to_string(now[row].thread)) << row;
  }
  const auto expected =
      FlagSearch(now.data(), static_cast<uint32_t>(now.size()), MakeFlagQuery(kEventField, "135"));
  ASSERT_TRUE(expected);
  EXPECT_EQ(session_.Flags().Indices(), *expected);
  EXPECT_EQ(session_.Status(), LiveStatus::kCut);
  EXPECT_NE(statusSeen, LiveStatus::kReplaced);
}

TEST_F(LiveSessionPosixTest, ALogRefilledPastItsOldLengthLosesItsStaleFlags) {
  session_.Selection().SelectAndFocus(10);
  // Cut and written anew before the next look, record 0 alike: 150 records of another event,
  // of which only record 7 is flagged by the rule.
  std::vector<LogRecord> refill = Records(0, 1);
  std::vector<LogRecord> fresh = Records(500, 149, 136);
  fresh[6].event = 135;
  refill.insert(refill.end(), fresh.begin(), fresh.end());
  refill[1].event = 1;
  {
    std::FILE* out = std::fopen(file_.path().c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(refill.data(), sizeof(LogRecord), refill.size(), out), refill.size());
    std::fclose(out);
  }
  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.change, LogChange::kCut);
  EXPECT_TRUE(update.rowCountChanged);
  EXPECT_TRUE(update.statusChanged);
  EXPECT_EQ(session_.Status(), LiveStatus::kCut);
  EXPECT_EQ(session_.RowCount(), 150u);
  const auto expected = FlagSearch(refill.data(), 150, MakeFlagQuery(kEventField, "135"));
  ASSERT_TRUE(expected);
  EXPECT_EQ(session_.Flags().Indices(), *expected);
  EXPECT_EQ(session_.Flags().Indices(), (std::vector<uint32_t>{0, 7}));
  EXPECT_EQ(session_.Selection().FocusRow(), -1);  // the row it stood on is another record now
}

TEST_F(LiveSessionPosixTest, ACutInsideARecordWithTheWriterGoingOnIsSaidInTheStatus) {
  file_.Resize(40 * kRecordSize + 100);
  EXPECT_EQ(session_.Refresh().change, LogChange::kShrank);
  EXPECT_EQ(session_.Status(), LiveStatus::kTruncated);
  file_.AppendRecords(Records(300, 3));
  const LiveUpdate update = session_.Refresh();
  EXPECT_TRUE(update.statusChanged);
  EXPECT_EQ(session_.Status(), LiveStatus::kMisaligned);
  EXPECT_NE(LiveStatusText(session_.Status()).find("line up"), std::string_view::npos);
}

TEST_F(LiveSessionPosixTest, ACopyOfRowsTheFileNoLongerHoldsEndsAtTheCut) {
  ASSERT_TRUE(session_.Selection().SelectAll(session_.RowCount()));
  file_.Resize(40 * kRecordSize + 100);  // before any look: the rows still say 100
  const CopyText copy = session_.CopySelection(UINT64_MAX);
  EXPECT_EQ(copy.outcome, CopyOutcome::kDone);
  EXPECT_TRUE(copy.logCut);
  // The header and the 40 records left, never a row of zeros for the records cut away.
  EXPECT_EQ(std::count(copy.text.begin(), copy.text.end(), '\n'), 41);
  // The next look says so.
  EXPECT_TRUE(session_.Refresh().statusChanged);
  EXPECT_EQ(session_.Status(), LiveStatus::kTruncated);
}

TEST(LiveSessionTimeBaseTest, AReloadAfterACutKeepsTheTimeBaseAndSaysSo) {
  const ScopedTimeZone utc("UTC");
  TempLogFile file;
  file.WriteRecords({MakeRecord(10, 0, 0, 0, "", "", "abcdefgh 3600"), MakeRecord(20, 1)});
  LogSession session;
  ASSERT_EQ(session.Open(file.path()).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session.Log().TimeBase(), 3600);
  // Cut and written anew; F5 comes before any live look. The new record 0 is an ordinary one.
  file.Resize(0);
  file.AppendRecords({MakeRecord(30, 5, 0, 0, "", "", "abcdefgh 99"), MakeRecord(40, 6)});
  ASSERT_EQ(session.Reload(0).outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(session.Log().RecordCount(), 2u);
  EXPECT_EQ(session.Log().TimeBase(), 3600);
  EXPECT_EQ(session.Status(), LiveStatus::kTimeBaseKept);
  EXPECT_FALSE(LiveStatusText(session.Status()).empty());
  // A second F5 keeps it too; a fresh open reads record 0.
  ASSERT_EQ(session.Reload(0).outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(session.Log().TimeBase(), 3600);
  ASSERT_EQ(session.Open(file.path()).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(session.Log().TimeBase(), 99);
  EXPECT_EQ(session.Status(), LiveStatus::kNone);
  // A reload without a cut reads record 0 as ever.
  ASSERT_EQ(session.Reload(0).outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(session.Log().TimeBase(), 99);
}

TEST(LiveSessionCapTest, ALogBeyondTheIndexRangeSaysSoInTheStatus) {
  TempLogFile file;
  file.WriteBytes({});
  file.Resize((kMaxRecordCount + 1) * kRecordSize);  // sparse: no disk used
  LogSession session;
  ASSERT_EQ(session.Open(file.path()).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(session.Log().RecordCount(), kMaxRecordCount);
  EXPECT_EQ(session.Status(), LiveStatus::kCountCapped);
  EXPECT_NE(LiveStatusText(session.Status()).find("4,294,967,295"), std::string_view::npos);
}

}  // namespace
}  // namespace pelmora
