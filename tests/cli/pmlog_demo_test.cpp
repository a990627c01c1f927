// Runs the built pmlog-demo and reads what it wrote back through the built pmlog.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/process_runner.h"
#include "logmodel/log_file_support.h"
#include "logmodel/log_record.h"

namespace pelmora::test {
namespace {

ProcessResult Demo(const std::vector<std::string>& arguments) {
  return RunProcess(PMLOG_DEMO_PATH, arguments);
}

ProcessResult Pmlog(const std::vector<std::string>& arguments) {
  return RunProcess(PMLOG_PATH, arguments);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PmlogDemoTest, WritesALogThatPmlogReads) {
  const TempLogFile log("demo.pmlog");
  const ProcessResult made = Demo({"--out", log.path(), "--records", "3000", "--seed", "7"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(std::filesystem::file_size(log.path()), 3000 * kRecordSize);

  const ProcessResult info = Pmlog({"info", log.path()});
  EXPECT_EQ(info.exitCode, 0);
  // TZ=UTC: the time base is record 0's number itself.
  EXPECT_EQ(info.out, "records: 3000\ntime-base: 1700006400\n");

  const ProcessResult first = Pmlog({"dump", log.path(), "--count", "1"});
  EXPECT_NE(first.out.find("\r\n00:00:00,  "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("Log start 1700006400"), std::string::npos) << first.out;
  const ProcessResult last = Pmlog({"dump", log.path(), "--first", "2999"});
  EXPECT_NE(last.out.find("\r\n23:5"), std::string::npos) << last.out;

  const ProcessResult rejected = Pmlog({"flag", log.path(), "Event Id", "135", "--count"});
  EXPECT_EQ(rejected.exitCode, 0);
  EXPECT_GT(std::stoul(rejected.out), 0u);
  const ProcessResult spam =
      Pmlog({"flag", log.path(), "UbeBlock Reject/Delete", "spam", "--count"});
  const ProcessResult spamEvents = Pmlog({"flag", log.path(), "7", "", "--count"});
  EXPECT_GT(std::stoul(spam.out), std::stoul(rejected.out));
  EXPECT_EQ(spam.out, spamEvents.out) << "every spam event mentions spam";
  const ProcessResult sessions =
      Pmlog({"flag", log.path(), "Description", "smtp connection from", "--count"});
  EXPECT_GT(std::stoul(sessions.out), 100u);
}

TEST(PmlogDemoTest, SameSeedSameFileAndSizeInMiB) {
  const TempLogFile a("a.pmlog");
  const TempLogFile b("b.pmlog");
  const TempLogFile c("c.pmlog");
  ASSERT_EQ(Demo({"--out", a.path(), "--size-mib", "1", "--seed", "3"}).exitCode, 0);
  ASSERT_EQ(Demo({"--out", b.path(), "--size-mib", "1", "--seed", "3"}).exitCode, 0);
  ASSERT_EQ(Demo({"--out", c.path(), "--size-mib", "1", "--seed", "4"}).exitCode, 0);
  EXPECT_EQ(std::filesystem::file_size(a.path()), 1048576 / kRecordSize * kRecordSize);
  const std::string bytesA = ReadAll(a.path());
  EXPECT_TRUE(bytesA == ReadAll(b.path()));
  EXPECT_FALSE(bytesA == ReadAll(c.path()));
}

TEST(PmlogDemoTest, DefaultsToFiveThousandRecords) {
  const TempLogFile log("demo.pmlog");
  ASSERT_EQ(Demo({"--out", log.path()}).exitCode, 0);
  EXPECT_EQ(Pmlog({"info", log.path()}).out, "records: 5000\ntime-base: 1700006400\n");
}

TEST(PmlogDemoTest, RejectsBadArguments) {
  const TempLogFile log("demo.pmlog");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{},
        {"--records", "5"},
        {"--out"},
        {"--out", log.path(), "--records", "-5"},
        {"--out", log.path(), "--records", "5", "--size-mib", "1"},
        {"--bogus"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProcessResult r = Demo(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Usage: pmlog-demo"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(log.path()));
  const ProcessResult unwritable = Demo({"--out", log.directory() + "/no/such/dir.pmlog"});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace pelmora::test
