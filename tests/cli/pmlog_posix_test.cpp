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

// A description with a forged second record, a terminal command and an override: the text for
// people shows them in the locale's form, one record to a line; CSV and JSON Lines keep them.
TEST_F(PmlogTest, TextForPeopleShowsControlsVisiblyAndExportsKeepThem) {
  const std::string forged = "ok\r\n00:00:09,  1,  1,  1,  10.0.0.9,  x,  \x1b]0;pwn\x07 \u202Eexe";
  log_.WriteRecords({MakeRecord(1, 2, 3, 4, "1.2.3.4", "id", forged)});
  const std::string utf8Line =
      "00:00:00,  2,  3,  4,  1.2.3.4,  id,  ok␍␊00:00:09,  1,  1,  1,  "
      "10.0.0.9,  x,  ␛]0;pwn␇ \uFFFDexe\r\n";
  const std::string caretLine =
      "00:00:00,  2,  3,  4,  1.2.3.4,  id,  ok^M^J00:00:09,  1,  1,  1,  "
      "10.0.0.9,  x,  ^[]0;pwn^G ?exe\r\n";
  for (const auto& [locale, line] :
       {std::pair<std::string, std::string>{"C.UTF-8", utf8Line}, {"C", caretLine}}) {
    SCOPED_TRACE(locale);
    ProcessOptions options;
    options.environment = {"TZ=UTC", "LC_ALL=" + locale};
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"dump", path()},
                                                      {"flag", path(), "Description", "OK"},
                                                      {"export", path(), "--format", "text"}}) {
      const ProcessResult r = Pmlog(arguments, options);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out, std::string(kHeader) + line);
    }
    const ProcessResult csv = Pmlog({"export", path(), "--format", "csv"}, options);
    EXPECT_NE(csv.out.find("\"" + forged + "\""), std::string::npos) << csv.out;
    const ProcessResult json = Pmlog({"export", path(), "--format", "jsonl"}, options);
    EXPECT_NE(json.out.find(R"("ok\r\n00:00:09,  1,  1,  1,  10.0.0.9,  x,  \u001b]0;pwn\u0007 )"
                            "\u202E"
                            R"(exe")"),
              std::string::npos)
        << json.out;
  }
}

}  // namespace
}  // namespace pelmora::test
