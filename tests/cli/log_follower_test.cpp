// pmlog follow's loop in-process, on every platform (the Windows build runs it under Wine): the
// records appended while it runs are printed once, in order, filtered by the searches; a record
// is printed only once it is whole; an interrupt ends it.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/block_writer.h"
#include "cli/command_line.h"
#include "cli/log_follower.h"
#include "logmodel/export_text.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/text_encoding.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

// Record i says "spam" when i is a multiple of 3.
std::vector<LogRecord> Records(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    records.push_back(MakeRecord(i, 1, 2, 100, "10.0.0.1", "m" + std::to_string(i),
                                 i % 3 == 0 ? "Spam " + std::to_string(i) : "ok"));
  }
  return records;
}

std::string ExpectedLines(const std::vector<LogRecord>& records, bool spamOnly, int64_t timeBase) {
  std::string text;
  for (const LogRecord& record : records) {
    if (!spamOnly || record.time % 3 == 0) {
      AppendExportLine(text, record, timeBase);
    }
  }
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the file holds `expected` (it only grows); false after a generous while.
bool WaitForText(const std::string& path, const std::string& expected) {
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (ReadFile(path).size() >= expected.size()) {
      return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

class LogFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(Records(0, 4));
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
    commandLine_.command = CommandLine::Command::kFollow;
    commandLine_.path = file_.path();
    outPath_ = file_.directory() + "/follow.out";
    out_ = std::fopen(outPath_.c_str(), "wb");
    err_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
  }

  // Runs the loop on a thread while `writer` appends, then interrupts it as Ctrl+C would.
  void Follow(const std::function<void()>& writer, const std::string& expected) {
    BlockWriter output(out_);
    LogFollower follower(commandLine_, log_, output, err_);
    std::thread loop([&follower] { follower.Run(); });
    writer();
    const bool printed = WaitForText(outPath_, expected);
    std::raise(SIGINT);
    loop.join();
    ASSERT_TRUE(printed) << ReadFile(outPath_);
  }

  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  OpenLog log_;
  CommandLine commandLine_;
  std::string outPath_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST_F(LogFollowerTest, AppendedRecordsArePrintedOnceInOrder) {
  const std::vector<LogRecord> more = Records(4, 40);
  const std::string expected = ExpectedLines(more, false, log_.TimeBase());
  Follow(
      [&] {
        for (uint32_t i = 0; i < more.size(); i += 8) {
          file_.AppendRecords({more.begin() + i, more.begin() + i + 8});
          std::this_thread::sleep_for(5ms);
        }
      },
      expected);
  EXPECT_EQ(ReadFile(outPath_), expected);  // nothing of the first four, nothing twice
}

TEST_F(LogFollowerTest, SearchesKeepTheRecordsThatPassAnyAndFromStartPrintsTheOldOnes) {
  commandLine_.searches = {{FlagOperation::kFlag, 6, "SPAM"}};
  commandLine_.fromStart = true;
  const std::vector<LogRecord> more = Records(4, 20);
  std::vector<LogRecord> all = Records(0, 4);
  all.insert(all.end(), more.begin(), more.end());
  const std::string expected = ExpectedLines(all, true, log_.TimeBase());
  Follow([&] { file_.AppendRecords(more); }, expected);
  EXPECT_EQ(ReadFile(outPath_), expected);
}

TEST_F(LogFollowerTest, OperationsApplyInOrderToEachAppendedRecord) {
  // Spam (every third record) but not message m12, then inverted: what is printed is every
  // record except the spam records other than m12.
  commandLine_.searches = {{FlagOperation::kFlag, 6, "SPAM"},
                           {FlagOperation::kUnflag, 5, "m12"},
                           {FlagOperation::kInvert, 0, ""}};
  const std::vector<LogRecord> more = Records(4, 20);
  std::string expected;
  for (const LogRecord& record : more) {
    const bool spam = record.time % 3 == 0;
    if (!spam || record.time == 12) {
      AppendExportLine(expected, record, log_.TimeBase());
    }
  }
  Follow([&] { file_.AppendRecords(more); }, expected);
  EXPECT_EQ(ReadFile(outPath_), expected);
}

TEST_F(LogFollowerTest, AHalfWrittenRecordWaitsUntilItIsWhole) {
  const std::vector<LogRecord> more = Records(4, 1);
  const std::string bytes(reinterpret_cast<const char*>(more.data()), kRecordSize);
  const std::string expected = ExpectedLines(more, false, log_.TimeBase());
  Follow(
      [&] {
        file_.AppendBytes(bytes.substr(0, kRecordSize / 2));
        std::this_thread::sleep_for(300ms);  // several looks at the half record
        EXPECT_EQ(ReadFile(outPath_), "");
        file_.AppendBytes(bytes.substr(kRecordSize / 2));
      },
      expected);
  EXPECT_EQ(ReadFile(outPath_), expected);
}

TEST_F(LogFollowerTest, ALogWrittenAnewInPlacePastItsOldLengthIsPrintedFromItsStart) {
  // Record 0 alike, the rest new, and longer than before in one write: no look can see the cut
  // by the count. Overwriting in place is what every platform allows under a mapping.
  std::vector<LogRecord> anew = Records(0, 1);
  const std::vector<LogRecord> fresh = Records(100, 7);
  anew.insert(anew.end(), fresh.begin(), fresh.end());
  const std::string expected = ExpectedLines(anew, false, log_.TimeBase());
  Follow(
      [&] {
        std::FILE* file = std::fopen(file_.path().c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fwrite(anew.data(), sizeof(LogRecord), anew.size(), file);
        std::fclose(file);
      },
      expected);
  EXPECT_EQ(ReadFile(outPath_), expected);
  std::rewind(err_);
  char message[256] = {};
  ASSERT_NE(std::fgets(message, sizeof message, err_), nullptr);
  EXPECT_NE(std::string(message).find("cut short and written anew"), std::string::npos) << message;
}

// Records 4.. whose Description is "Счёт i" for every third i, else "ok", the word given as `bill`
// ("\xD1\xF7\xB8\xF2" in windows-1251) or in UTF-8.
std::vector<LogRecord> BillRecords(const std::string& bill) {
  std::vector<LogRecord> records;
  for (uint32_t i = 4; i < 24; ++i) {
    records.push_back(MakeRecord(i, 1, 2, 100, "10.0.0.1", "m" + std::to_string(i),
                                 i % 3 == 0 ? bill + " " + std::to_string(i) : "ok"));
  }
  return records;
}

// With the log's encoding chosen, the searches (UTF-8 by then) find the code page's text ignoring
// case, and the lines are what the same records in UTF-8 give.
TEST_F(LogFollowerTest, AChosenEncodingSearchesAndPrintsTheTextAsUtf8) {
  log_.SetEncoding(*TextEncoding::Named("windows-1251"));
  const std::vector<LogRecord> inUtf8 = BillRecords("Счёт");
  for (const std::vector<FlagStep>& searches :
       {std::vector<FlagStep>{{FlagOperation::kFlag, 6, "СЧЁТ"}},
        std::vector<FlagStep>{{FlagOperation::kFlag, 6, "счёт"},
                              {FlagOperation::kUnflag, 5, "m12"}}}) {
    SCOPED_TRACE(searches.size());
    commandLine_.searches = searches;
    std::string expected;
    for (const LogRecord& record : inUtf8) {
      if (record.time % 3 == 0 && (searches.size() == 1 || record.time != 12)) {
        AppendExportLine(expected, record, log_.TimeBase());
      }
    }
    ASSERT_EQ(std::freopen(outPath_.c_str(), "wb", out_), out_);
    Follow([&] { file_.AppendRecords(BillRecords("\xD1\xF7\xB8\xF2")); }, expected);
    EXPECT_EQ(ReadFile(outPath_), expected);
  }
}

}  // namespace
}  // namespace pelmora
