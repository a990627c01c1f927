/*
 * Forks two writer processes that each add 500 distinct paths to the recent-files list while the
 * parent reads the five slots over and over, checking every read for gaps, duplicates and wrong
 * order. The settings database at SettingsDatabasePath is the only state the processes share. Each
 * writer reports its failed adds through its exit status, which the reader collects with
 * non-blocking waits. Once both writers have exited, the test checks SQLite's integrity report and
 * the final list, whose newest entry must be some writer's last add.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "settings/recent_files.h"
#include "settings/sqlite_settings_connection.h"

namespace pelmora {
namespace {

constexpr int kAddsPerWriter = 500;

// Paths look like "/logs/writer0/17.pmlog", so the writer number is one digit at a fixed place.
std::string WriterPath(int writer, int index) {
  return "/logs/writer" + std::to_string(writer) + "/" + std::to_string(index) + ".pmlog";
}

// Writer and number from a path made by WriterPath.
std::pair<int, int> ParseWriterPath(const std::string& path) {
  // "/logs/" and "writer" are six characters each, so index 12 is the writer digit; std::stoi
  // stops at the '.' of ".pmlog".
  const int writer = path[12] - '0';
  const std::size_t slash = path.rfind('/');
  return {writer, std::stoi(path.substr(slash + 1))};
}

// What is wrong with one read of the five slots, or empty when it is sound: no gap, no
// duplicate, and each writer's paths newest first.
std::string FaultOf(const std::array<std::string, kRecentFileSlots>& slots) {
  std::set<std::string> seen;
  // Starting at kAddsPerWriter lets any first index from 0 to 499 pass the order check.
  std::array<int, 2> lastIndex = {kAddsPerWriter, kAddsPerWriter};
  // Once an empty slot is seen, any later path means a gap.
  bool ended = false;
  for (const std::string& path : slots) {
    if (path.empty()) {
      ended = true;
      continue;
    }
    if (ended) {
      return "gap before " + path;
    }
    if (!seen.insert(path).second) {
      return "duplicate " + path;
    }
    const auto [writer, index] = ParseWriterPath(path);
    // Slot 0 is the newest, so each writer's indexes must strictly fall; the two writers' paths
    // may interleave in any way.
    if (index >= lastIndex.at(writer)) {
      return "out of order " + path;
    }
    lastIndex[writer] = index;
  }
  return {};
}

[[noreturn]] void RunWriter(int writer) {
  int failures = 0;
  for (int index = 0; index < kAddsPerWriter; ++index) {
    failures += TryAddRecentFile(WriterPath(writer, index)) ? 0 : 1;
  }
  // The count is capped at 100 so it fits an exit status; _exit skips the exit handlers and test
  // teardown the child inherited from the parent.
  _exit(std::min(failures, 100));  // no test teardown in the child
}

std::string IntegrityCheck() {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(SettingsDatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    result.clear();
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
          return 0;
        },
        &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

TEST(RecentFilesConcurrencyTest, TwoWritersAndAReaderShareTheListSafely) {
  std::array<pid_t, 2> writers{};
  for (int writer = 0; writer < 2; ++writer) {
    // The child runs RunWriter, which never returns, so only the parent goes on to fork the second
    // writer and read.
    writers[writer] = fork();
    ASSERT_GE(writers[writer], 0);
    if (writers[writer] == 0) {
      RunWriter(writer);
    }
  }

  int reads = 0;
  std::string firstFault;
  std::array<int, 2> exitCodes = {-1, -1};
  // Each pass makes one read, then reaps any writer that has exited; WNOHANG keeps the reader from
  // blocking, so reads go on while writes are under way.
  for (int running = 2; running > 0;) {
    const std::string fault = FaultOf(ReadRecentFileSlots());
    // Only the first fault is kept, with the number of the read that showed it.
    if (firstFault.empty() && !fault.empty()) {
      firstFault = "read " + std::to_string(reads) + ": " + fault;
    }
    ++reads;
    for (int writer = 0; writer < 2; ++writer) {
      int status = 0;
      if (exitCodes[writer] < 0 && waitpid(writers[writer], &status, WNOHANG) == writers[writer]) {
        // 1000 marks a writer that did not exit normally; it can never be mistaken for a capped
        // failure count.
        exitCodes[writer] = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
        --running;
      }
    }
  }

  EXPECT_EQ(firstFault, "");
  EXPECT_EQ(exitCodes[0], 0) << "adds that were not stored";
  EXPECT_EQ(exitCodes[1], 0) << "adds that were not stored";
  EXPECT_EQ(IntegrityCheck(), "ok");
  const auto slots = ReadRecentFileSlots();
  EXPECT_EQ(FaultOf(slots), "");
  // After 1000 distinct adds, all five slots hold different non-empty paths.
  EXPECT_EQ(std::set<std::string>(slots.begin(), slots.end()).size(), 5u);
  EXPECT_TRUE(std::none_of(slots.begin(), slots.end(), [](auto& s) { return s.empty(); }));
  // The last add of all is the newest entry: the last writer's final path.
  const auto [lastWriter, lastIndex] = ParseWriterPath(slots[0]);
  // Whichever writer finished last, its final add has index 499.
  EXPECT_EQ(lastIndex, kAddsPerWriter - 1) << "writer " << lastWriter;
  RecordProperty("reads", reads);
  std::printf("reader made %d consistent reads during the run\n", reads);
}

}  // namespace
}  // namespace pelmora
