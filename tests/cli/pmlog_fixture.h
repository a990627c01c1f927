#pragma once

// What the tests of the built pmlog share: a log of four sample records, the export text they
// give, and a fixture that runs pmlog as a child process (TZ=UTC, LC_ALL=C).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/process_runner.h"
#include "logmodel/log_file_support.h"

namespace pelmora::test {

inline constexpr const char* kHeader = "Time,Thread,Object,Event,IP,MessageId,Description\r\n";

inline ProcessResult Pmlog(const std::vector<std::string>& arguments,
                           const ProcessOptions& options = {}) {
  return RunProcess(PMLOG_PATH, arguments, options);
}

// Record 0's Description "x" gives a time base of 0, so under TZ=UTC a Time shows as itself.
inline std::vector<LogRecord> SampleRecords() {
  return {
      MakeRecord(59, 7, -1, 135, "10.0.0.1", "", "x"),
      MakeRecord(3725, INT32_MIN, INT32_MAX, 136, "192.168.1.1", "AbC", "Spam, rejected"),
      MakeRecord(86399, -1, 0, 3, "10.10.0.1", "msg-1", "no match here"),
      MakeRecord(0, 12, 5, 135, "10.1.2.3", "ABC", "SPAM deleted"),
  };
}

inline const std::vector<std::string> kSampleLines = {
    "00:00:59,  7,  -1,  135,  10.0.0.1,  ,  x\r\n",
    "01:02:05,  -2147483648,  2147483647,  136,  192.168.1.1,  AbC,  Spam, rejected\r\n",
    "23:59:59,  -1,  0,  3,  10.10.0.1,  msg-1,  no match here\r\n",
    "00:00:00,  12,  5,  135,  10.1.2.3,  ABC,  SPAM deleted\r\n",
};

inline std::string ExportOf(const std::vector<int>& indices) {
  std::string text = kHeader;
  for (const int i : indices) {
    text += kSampleLines[i];
  }
  return text;
}

class PmlogTest : public ::testing::Test {
 protected:
  void SetUp() override { log_.WriteRecords(SampleRecords()); }
  void ExpectOutput(const std::vector<std::string>& arguments, const std::string& expected) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
  }
  // Every command on an unreadable `file` exits 1 with nothing on stdout and the path as given
  // and the reason on stderr.
  void ExpectUnreadable(const std::string& file, const std::string& reason) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"info", file},
                                                      {"dump", file},
                                                      {"flag", file, "0", ""},
                                                      {"follow", file}}) {
      SCOPED_TRACE(::testing::PrintToString(arguments));
      const ProcessResult r = Pmlog(arguments);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "pmlog: " + file + ": " + reason + "\n");
    }
  }
  const std::string& path() const { return log_.path(); }

  TempLogFile log_;
};

}  // namespace pelmora::test
