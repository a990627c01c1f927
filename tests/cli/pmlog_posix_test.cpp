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

}  // namespace
}  // namespace pelmora::test
