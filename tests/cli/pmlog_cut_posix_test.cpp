// pmlog reading a log that another program cuts while a writer goes on appending to it: dump and
// export stop at the cut and say so, and never print a record the file does not hold.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pmlog_fixture.h"

namespace pelmora::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRecords = 200'000;  // far more output than pmlog buffers ahead of a pipe
constexpr uint32_t kKept = 1'000;

std::vector<LogRecord> ManyRecords() {
  std::vector<LogRecord> records;
  records.reserve(kRecords);
  for (uint32_t i = 0; i < kRecords; ++i) {
    records.push_back(MakeRecord(i, static_cast<int32_t>(i), 1, 135, "10.0.0.1",
                                 "m" + std::to_string(i), "Ωμέγα record " + std::to_string(i)));
  }
  return records;
}

// Appends a record about every millisecond with O_APPEND, as the server does, until stopped.
class AppendingWriter {
 public:
  explicit AppendingWriter(const std::string& path) : thread_([this, path] { Run(path); }) {}
  ~AppendingWriter() {
    stop_ = true;
    thread_.join();
  }
  AppendingWriter(const AppendingWriter&) = delete;
  AppendingWriter& operator=(const AppendingWriter&) = delete;

 private:
  void Run(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    for (int32_t n = 0; fd >= 0 && !stop_; ++n) {
      const LogRecord record = MakeRecord(1, -n, 2, 7, "", "", "appended");
      [[maybe_unused]] const ssize_t written = ::write(fd, &record, sizeof record);
      std::this_thread::sleep_for(1ms);
    }
    if (fd >= 0) {
      ::close(fd);
    }
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct CutRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs pmlog with `arguments` into a pipe, takes the first bytes of its output (so that it is
// well into the log and blocked on the pipe), cuts the log to kKept records while a writer
// appends to it, then reads the rest.
CutRun RunAndCut(const TempLogFile& log, const std::vector<std::string>& arguments) {
  const std::string errPath = log.directory() + "/err.txt";
  std::string command = "TZ=UTC LC_ALL=C exec '" PMLOG_PATH "'";
  for (const std::string& word : arguments) {
    command += " '" + word + "'";
  }
  command += " 2>'" + errPath + "'";
  CutRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[1 << 16];
  std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe);
  run.out.append(buffer, got);
  {
    const AppendingWriter writer(log.path());
    log.Resize(uint64_t{kKept} * kRecordSize);
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      run.out.append(buffer, got);
    }
  }
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::FILE* err = std::fopen(errPath.c_str(), "rb");
  if (err != nullptr) {
    while ((got = std::fread(buffer, 1, sizeof buffer, err)) > 0) {
      run.err.append(buffer, got);
    }
    std::fclose(err);
  }
  return run;
}

TEST(PmlogCutTest, DumpAndExportStopAtTheCutSayWhyAndExitOne) {
  const std::vector<LogRecord> records = ManyRecords();
  const std::vector<std::vector<std::string>> commands = {{"dump"}, {"export", "--format", "csv"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front());
    TempLogFile log;
    log.WriteRecords(records);
    std::vector<std::string> arguments = {command.front(), log.path()};
    arguments.insert(arguments.end(), command.begin() + 1, command.end());
    // Everything the uncut log gives: what a cut run prints must be a beginning of it.
    const ProcessResult whole = RunProcess(PMLOG_PATH, arguments);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;

    const CutRun cut = RunAndCut(log, arguments);
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.err.find("cut short"), std::string::npos) << cut.err;
    EXPECT_LT(cut.out.size(), whole.out.size());
    // No record of zeros, no record past the cut: only the lines of records the file held.
    EXPECT_EQ(whole.out.compare(0, cut.out.size(), cut.out), 0)
        << "first difference at byte "
        << std::distance(cut.out.begin(),
                         std::mismatch(cut.out.begin(), cut.out.end(), whole.out.begin()).first);
  }
}

}  // namespace
}  // namespace pelmora::test
