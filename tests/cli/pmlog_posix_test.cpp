// The parts of pmlog's behaviour that only POSIX systems have: FIFOs, ENOTDIR, SIGPIPE,
// /dev/full, links and the file size limit.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST_F(PmlogTest, ExportOntoTheLogThroughALinkIsRefused) {
  const std::string before = ReadWhole(path());
  const std::string symbolic = log_.directory() + "/symbolic.csv";
  const std::string hard = log_.directory() + "/hard.csv";
  ASSERT_EQ(symlink(path().c_str(), symbolic.c_str()), 0);
  ASSERT_EQ(link(path().c_str(), hard.c_str()), 0);
  for (const std::string& target : {symbolic, hard}) {
    const ProcessResult r = Pmlog({"export", path(), "--format", "csv", "--output", target});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "pmlog: cannot write " + target + ": this is the log being exported\n");
  }
  EXPECT_EQ(ReadWhole(path()), before);
  EXPECT_TRUE(std::filesystem::is_symlink(symbolic));
}

TEST_F(PmlogTest, ExportIntoAFifoOrThroughALinkToADeviceWritesIntoIt) {
  const std::string fifo = log_.directory() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A descriptor of our own keeps the FIFO open for writing while pmlog runs, so that the reader
  // never waits for good, even when pmlog does not open the FIFO. The read end is opened here, not
  // in the reader thread: a thread that came to its open only after pmlog and the keeper had both
  // closed would wait for a writer for ever.
  const int keeper = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  const int readEnd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readEnd, 0);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(readEnd, buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
    close(readEnd);
  });
  const ProcessResult r = Pmlog({"export", path(), "--format", "text", "--output", fifo});
  close(keeper);
  reader.join();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(received, ExportOf({0, 1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  const std::string toNull = log_.directory() + "/null";
  ASSERT_EQ(symlink("/dev/null", toNull.c_str()), 0);
  const ProcessResult null = Pmlog({"export", path(), "--format", "csv", "--output", toNull});
  EXPECT_EQ(null.exitCode, 0) << null.err;
  EXPECT_TRUE(std::filesystem::is_symlink(toNull));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// The limit (as `ulimit -f` sets it) is inherited by the child; this process writes nothing
// while it is lowered.
TEST_F(PmlogTest, ExportPastTheFileSizeLimitSaysSoAndLeavesNothing) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_DFL);  // as a fresh shell starts it
  rlimit lowered = saved;
  lowered.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  const std::string target = log_.directory() + "/out.jsonl";
  const ProcessResult r = Pmlog({"export", path(), "--format", "jsonl", "--output", target});
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pmlog: cannot write " + target + ": File too large\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(log_.directory()), {}), 1);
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

// A Linux argument is the locale's bytes: with an encoding chosen, a TEXT that is no text of the
// locale is refused rather than searched as something else; auto is the locale's own rule, and a
// named encoding prints UTF-8 text whatever the locale.
TEST_F(PmlogTest, EncodingTakesTheLocalesTextAndPrintsUtf8) {
  log_.WriteRecords({MakeRecord(1, 2, 3, 4, "1.2.3.4", "id",
                                "Gr\xFC\xDF"
                                "e\r\n")});
  const ProcessResult bad = Pmlog({"flag", path(), "6", "\xFC", "--encoding", "windows-1252"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "pmlog: TEXT '\xFC' is not text of the locale's character set\n");

  const std::string caretLine = std::string(kHeader) +
                                "00:00:01,  2,  3,  4,  1.2.3.4,  id,  Gr\xFC\xDF"
                                "e^M^J\r\n";
  // The text is UTF-8 then; its controls take the locale's form.
  for (const auto& [locale, controls] :
       {std::pair<std::string, std::string>{"C", "^M^J"}, {"C.UTF-8", "␍␊"}}) {
    SCOPED_TRACE(locale);
    ProcessOptions options;
    options.environment = {"TZ=UTC", "LC_ALL=" + locale};
    const ProcessResult r =
        Pmlog({"flag", path(), "Description", "GRÜSSE", "6", "GRÜ", "--encoding=cp1252"}, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kHeader) + "00:00:01,  2,  3,  4,  1.2.3.4,  id,  Grüße" +
                         controls + "\r\n");
  }
  // The C locale, the option's default and auto alike: the bytes, controls in caret form, and
  // the code page's ü is no UTF-8 ü. dump writes the bytes whatever the option says.
  EXPECT_EQ(Pmlog({"dump", path()}).out, caretLine);
  EXPECT_EQ(Pmlog({"dump", path(), "--encoding", "windows-1252"}).out, caretLine);
  EXPECT_EQ(Pmlog({"flag", path(), "6", "grüße", "--count"}).out, "0\n");
  EXPECT_EQ(Pmlog({"flag", path(), "6", "Gr", "--encoding", "auto"}).out, caretLine);
  EXPECT_EQ(Pmlog({"export", path(), "--format", "text", "--encoding", "Auto"}).out, caretLine);
}

}  // namespace
}  // namespace pelmora::test
