// The parts of pmlog's behaviour that only POSIX systems have: FIFOs, ENOTDIR, SIGPIPE and
// /dev/full.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pmlog_fixture.h"

namespace pelmora::test {
namespace {

TEST_F(PmlogTest, FifoOrPathThroughAFileExitsOneNamingThePathAndReason) {
  mkfifo((log_.directory() + "/fifo").c_str(), 0600);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {log_.directory() + "/fifo", "not a regular file"},
      {path() + "/inside", "Not a directory"},
  };
  for (const auto& c : cases) {
    ExpectUnreadable(c.path, c.reason);
  }
}

TEST_F(PmlogTest, FailedWriteIsReported) {
  if (access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full";
  }
  ProcessOptions options;
  options.outputPath = "/dev/full";
  const ProcessResult r = Pmlog({"info", path()}, options);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pmlog: cannot write the output: No space left on device\n");
}

TEST_F(PmlogTest, InfoOnALogBeyondTheIndexRangeSaysHowManyRecordsCannotBeRead) {
  // A sparse file of 4 TiB and a little more: no disk used.
  log_.Resize((kMaxRecordCount + 2) * kRecordSize);
  const ProcessResult r = Pmlog({"info", path()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("records: 4294967295\nrecords-in-file: 4294967297\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "pmlog: " + path() +
                       ": the file holds 4294967297 records; only the first 4294967295 can be "
                       "read\n");
}

}  // namespace
}  // namespace pelmora::test
