// pmlog follow against another process writing the log: appends at a rate, a record written in
// two halves, a cut, rotation by rename, deletion; stopping by signal and by the reader leaving.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "logmodel/export_text.h"
#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "pmlog_fixture.h"
#include "tools/demo_log_generator.h"

extern char** environ;

namespace pelmora::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;  // a loaded CI machine; a working follower needs milliseconds

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// pmlog follow running in the background, its output going to files the test reads.
class FollowProcess {
 public:
  FollowProcess(const std::string& directory, const std::vector<std::string>& arguments)
      : outPath_(directory + "/follow.out"), errPath_(directory + "/follow.err") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Spawn(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
  }
  // With stdout into a pipe whose reading end this process closes at once.
  FollowProcess(const std::string& directory, const std::vector<std::string>& arguments,
                bool /*readerGone*/)
      : outPath_(), errPath_(directory + "/follow.err") {
    int fds[2];
    if (pipe(fds) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Spawn(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    close(fds[0]);
  }
  ~FollowProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  FollowProcess(const FollowProcess&) = delete;
  FollowProcess& operator=(const FollowProcess&) = delete;

  std::string Out() const { return ReadFile(outPath_); }
  std::string Err() const { return ReadFile(errPath_); }

  // Waits until `done` holds for the output so far; false after kPatience.
  bool WaitForOut(const std::function<bool(const std::string&)>& done) const {
    return WaitFor([&] { return done(Out()); });
  }
  bool WaitForErr(const std::string& part) const {
    return WaitFor([&] { return Err().find(part) != std::string::npos; });
  }
  // Waits until the program holds `path` open, that is until it has loaded the log.
  bool WaitUntilOpen(const std::string& path) const {
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    return WaitFor([&] {
      std::error_code error;
      for (const auto& fd :
           std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
        if (std::filesystem::read_symlink(fd.path(), error) == wanted) {
          return true;
        }
      }
      return false;
    });
  }

  // Sends `signal` and returns the exit status (128 + signal when it killed the program).
  int Stop(int signal) {
    kill(pid_, signal);
    return Wait();
  }
  // Waits for the program to end by itself; -1 when it has not after kPatience.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  static bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  void Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t& actions) {
    std::vector<std::string> strings = {PMLOG_PATH, "follow"};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings) {
      argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {"TZ=UTC", "LC_ALL=C"};
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string_view(*e).rfind("TZ=", 0) != 0 && std::string_view(*e).rfind("LC_", 0) != 0) {
        env.emplace_back(*e);
      }
    }
    std::vector<char*> envp;
    for (std::string& s : env) {
      envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, PMLOG_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) {
      throw std::runtime_error("cannot start pmlog");
    }
  }

  std::string outPath_;
  std::string errPath_;
  pid_t pid_ = -1;
};

// Runs pmlog-writer to the end: `records` generated records appended to `path`.
void AppendWithWriter(const std::string& path, uint64_t records, uint64_t seed,
                      const std::vector<std::string>& extra = {}) {
  std::vector<std::string> arguments = {
      "--out", path, "--records", std::to_string(records), "--seed", std::to_string(seed)};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const ProcessResult r = RunProcess(PMLOG_WRITER_PATH, arguments);
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

// The records that pmlog-writer appends with these settings.
std::vector<LogRecord> WriterRecords(
    uint64_t records, uint64_t seed,
    DemoLogGenerator::Language language = DemoLogGenerator::Language::kEnglish) {
  DemoLogGenerator generator(seed, records, language);
  std::vector<LogRecord> out(records);
  for (LogRecord& record : out) {
    generator.Next(record);
  }
  return out;
}

// Export lines of `records` under a time base of 0 (record 0 of the sample log says "x").
std::string Lines(const std::vector<LogRecord>& records) {
  std::string text;
  for (const LogRecord& record : records) {
    AppendExportLine(text, record, 0);
  }
  return text;
}

std::string SampleLines() {
  std::string text;
  for (const std::string& line : kSampleLines) {
    text += line;
  }
  return text;
}

class PmlogFollowTest : public PmlogTest {};

TEST_F(PmlogFollowTest, RecordsAppendedAtARateArePrintedOnceInOrderAndSigintEndsWithZero) {
  FollowProcess follow(log_.directory(), {path()});
  ASSERT_TRUE(follow.WaitUntilOpen(path()));
  AppendWithWriter(path(), 300, 7, {"--rate", "2000"});
  const std::string expected = Lines(WriterRecords(300, 7));  // not the four records before
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out().size() << " of " << expected.size() << " bytes";
  EXPECT_EQ(follow.Stop(SIGINT), 0);
  EXPECT_EQ(follow.Out(), expected);
  EXPECT_EQ(follow.Err(), "");
}

// The benchmarks follow logs of mostly non-ASCII text too: the writer appends the records of
// the demo log of the same count, seed and language.
TEST_F(PmlogFollowTest, TheWriterAppendsTheMostlyNonAsciiDemoRecords) {
  const std::string appended = log_.directory() + "/intl.pmlog";
  AppendWithWriter(appended, 500, 3, {"--rate", "0", "--mostly-non-ascii"});
  const std::vector<LogRecord> expected =
      WriterRecords(500, 3, DemoLogGenerator::Language::kMostlyNonAscii);
  std::ifstream in(appended, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), expected.size() * kRecordSize);
  EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), bytes.size()), 0);
  const auto nonAscii = std::count_if(expected.begin(), expected.end(), [](const LogRecord& r) {
    const std::string_view text = DescriptionText(r);
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  });
  EXPECT_GT(nonAscii, 250);  // most of them
}

TEST_F(PmlogFollowTest, AHalfWrittenRecordIsPrintedOnlyOnceWhole) {
  FollowProcess follow(log_.directory(), {path(), "--from-start"});
  const std::string before = SampleLines();
  ASSERT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == before; }));
  // Each record waits 600 ms half written: the follower looks several times meanwhile.
  AppendWithWriter(path(), 3, 11, {"--rate", "0", "--split-pause-ms", "600"});
  const std::string expected = before + Lines(WriterRecords(3, 11));
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out();
  EXPECT_EQ(follow.Stop(SIGTERM), 0);
  EXPECT_EQ(follow.Out(), expected);
}

TEST_F(PmlogFollowTest, SearchesKeepOnlyTheRecordsThatPassAnyOfThem) {
  FollowProcess follow(log_.directory(),
                       {path(), "Description", "SPAM", "Event Id", "101", "--from-start"});
  AppendWithWriter(path(), 3000, 5, {"--rate", "0"});
  const std::vector<FlagQuery> queries = {MakeFlagQuery(6, "SPAM"), MakeFlagQuery(3, "101")};
  std::vector<LogRecord> passing;
  for (const LogRecord& record : SampleRecords()) {
    if (RecordMatches(record, queries[0]) || RecordMatches(record, queries[1])) {
      passing.push_back(record);
    }
  }
  const std::size_t fromSample = passing.size();
  for (const LogRecord& record : WriterRecords(3000, 5)) {
    if (RecordMatches(record, queries[0]) || RecordMatches(record, queries[1])) {
      passing.push_back(record);
    }
  }
  ASSERT_EQ(fromSample, 2u);                    // "Spam, rejected" and "SPAM deleted"
  ASSERT_GT(passing.size(), fromSample + 100);  // the writer's spam and HELO records
  const std::string expected = Lines(passing);
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out().size() << " of " << expected.size() << " bytes";
  EXPECT_EQ(follow.Stop(SIGINT), 0);
}

TEST_F(PmlogFollowTest, SavedFlagsFilterWithTheirStepsBeforeTheCommandLines) {
  const std::string flags = log_.directory() + "/saved.pmflags";
  const ProcessResult saved =
      Pmlog({"flag", path(), "Event Id", "135", "--save-flags", flags, "--count"});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  // Event 135 (records 0 and 3), then the command line's Unflag of 10.1.
  FollowProcess follow(log_.directory(), {path(), "--flags", flags, "--unflag", "IP Address",
                                          "10.1", "--from-start"});
  const std::string before = kSampleLines[0];
  ASSERT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == before; }))
      << follow.Out() << follow.Err();
  AppendWithWriter(path(), 2000, 9, {"--rate", "0"});
  const FlagQuery event = MakeFlagQuery(3, "135");
  const FlagQuery ip = MakeFlagQuery(4, "10.1");
  std::vector<LogRecord> passing = {SampleRecords()[0]};
  for (const LogRecord& record : WriterRecords(2000, 9)) {
    if (RecordMatches(record, event) && !RecordMatches(record, ip)) {
      passing.push_back(record);
    }
  }
  ASSERT_GT(passing.size(), 10u);
  const std::string expected = Lines(passing);
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out().size() << " of " << expected.size() << " bytes";
  EXPECT_EQ(follow.Stop(SIGINT), 0);
  EXPECT_EQ(follow.Err(), "");
}

TEST_F(PmlogFollowTest, FlagsSavedForAnotherLogAreRefused) {
  TempLogFile other{"other.pmlog"};
  other.WriteRecords({MakeRecord(5, 1, 1, 135)});
  const std::string flags = log_.directory() + "/other.pmflags";
  ASSERT_EQ(Pmlog({"flag", other.path(), "Event Id", "135", "--save-flags", flags}).exitCode, 0);
  const ProcessResult refused = Pmlog({"follow", path(), "--flags", flags});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("saved for another log"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");
}

TEST_F(PmlogFollowTest, AfterACutTheRecordsAppendedToTheShorterFileFollow) {
  FollowProcess follow(log_.directory(), {path(), "--from-start"});
  const std::string before = SampleLines();
  ASSERT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == before; }));
  log_.Resize(2 * kRecordSize);
  ASSERT_TRUE(follow.WaitForErr("pmlog: " + path() + ": file truncated\n")) << follow.Err();
  AppendWithWriter(path(), 5, 3, {"--rate", "0"});
  const std::string expected = before + Lines(WriterRecords(5, 3));
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out();
  EXPECT_EQ(follow.Stop(SIGINT), 0);
}

TEST_F(PmlogFollowTest, ALogCutAndRefilledPastItsOldLengthBeforeALookIsPrintedFromItsStart) {
  FollowProcess follow(log_.directory(), {path(), "--from-start"});
  const std::string before = SampleLines();
  ASSERT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == before; }));
  // Cut and written anew in one write, record 0 alike (a server that starts every log with the
  // same record): no look can see the file shorter than before.
  std::vector<LogRecord> refill = {SampleRecords()[0]};
  const std::vector<LogRecord> fresh = WriterRecords(7, 11);
  refill.insert(refill.end(), fresh.begin(), fresh.end());
  {
    std::FILE* out = std::fopen(path().c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(refill.data(), sizeof(LogRecord), refill.size(), out), refill.size());
    std::fclose(out);
  }
  ASSERT_TRUE(follow.WaitForErr("pmlog: " + path() +
                                ": file cut short and written anew; following it from its start\n"))
      << follow.Err();
  // The writer goes on appending; everything the file holds since the cut is printed once.
  AppendWithWriter(path(), 5, 3, {"--rate", "0"});
  const std::string expected = before + Lines(refill) + Lines(WriterRecords(5, 3));
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out();
  EXPECT_EQ(follow.Stop(SIGINT), 0);
}

TEST_F(PmlogFollowTest, ACutInsideARecordWithTheWriterGoingOnIsSaidToMisalignTheRecords) {
  // From the start, so that the cut comes only once the records before it are printed: a program
  // that has the file open may not have taken its size yet, and would take the cut one as its own.
  FollowProcess follow(log_.directory(), {path(), "--from-start"});
  ASSERT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == SampleLines(); }));
  log_.Resize(2 * kRecordSize + 100);
  ASSERT_TRUE(follow.WaitForErr("pmlog: " + path() + ": file truncated\n")) << follow.Err();
  AppendWithWriter(path(), 3, 5, {"--rate", "0"});
  EXPECT_TRUE(follow.WaitForErr("pmlog: " + path() +
                                ": file cut inside a record and written on; the records after "
                                "the cut are misaligned and print as garbage\n"))
      << follow.Err();
  EXPECT_EQ(follow.Stop(SIGINT), 0);
}

TEST_F(PmlogFollowTest, ARotatedLogIsFollowedByName) {
  FollowProcess follow(log_.directory(), {path(), "--from-start"});
  const std::string before = SampleLines();
  ASSERT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == before; }));

  const std::string next = log_.directory() + "/next.pmlog";
  AppendWithWriter(next, 4, 21, {"--rate", "0"});
  ASSERT_EQ(std::rename(path().c_str(), (path() + ".1").c_str()), 0);
  ASSERT_EQ(std::rename(next.c_str(), path().c_str()), 0);
  ASSERT_TRUE(follow.WaitForErr("file replaced; following the new file")) << follow.Err();
  // The new file has a time base of its own, from its record 0.
  const std::vector<LogRecord> fresh = WriterRecords(4, 21);
  OpenLog newLog;
  ASSERT_TRUE(newLog.LoadRecords(path().c_str()));
  std::string expected = before;
  for (const LogRecord& record : fresh) {
    AppendExportLine(expected, record, newLog.TimeBase());
  }
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out();
  // Appends to the new file follow as well; those to the old one no longer concern us.
  AppendWithWriter(path() + ".1", 2, 99, {"--rate", "0"});
  AppendWithWriter(path(), 2, 22, {"--rate", "0"});
  for (const LogRecord& record : WriterRecords(2, 22)) {
    AppendExportLine(expected, record, newLog.TimeBase());
  }
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == expected; }))
      << follow.Out();
  EXPECT_EQ(follow.Stop(SIGINT), 0);
  EXPECT_EQ(follow.Out(), expected);
}

TEST_F(PmlogFollowTest, ADeletedLogIsWaitedForAndFollowedWhenItComesBack) {
  FollowProcess follow(log_.directory(), {path()});
  ASSERT_TRUE(follow.WaitUntilOpen(path()));
  ASSERT_EQ(unlink(path().c_str()), 0);
  ASSERT_TRUE(follow.WaitForErr("file removed; waiting for a new file under the name"))
      << follow.Err();
  log_.WriteRecords(SampleRecords());
  EXPECT_TRUE(follow.WaitForOut([&](const std::string& out) { return out == SampleLines(); }))
      << follow.Out();
  EXPECT_EQ(follow.Stop(SIGTERM), 0);
  // Said once, however long the name stayed empty.
  const std::string err = follow.Err();
  EXPECT_EQ(err.find("removed"), err.rfind("removed"));
}

TEST_F(PmlogFollowTest, AReaderThatGoesAwayEndsItQuietlyEvenWithNothingToPrint) {
  FollowProcess follow(log_.directory(), {path()}, /*readerGone=*/true);
  EXPECT_EQ(follow.Wait(), 0);
  EXPECT_EQ(follow.Err(), "");
}

}  // namespace
}  // namespace pelmora::test
