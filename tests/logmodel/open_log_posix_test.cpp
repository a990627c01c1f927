/*
 * Exercises OpenLog on POSIX. The tests cover record counts of huge sparse files, including the
 * cap at the largest 32-bit index, and the release of descriptors after failed loads, reloads and
 * destruction. They also check that paths which are not regular files are refused, and that
 * symbolic links are followed. OpenDescriptorsOf counts this process's descriptors on a file by
 * comparing /proc/self/fd links with the file's canonical path. MakeSparse turns a resize failure
 * into a skip.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

// How many of this process's descriptors refer to `path`.
int OpenDescriptorsOf(const std::string& path) {
  int count = 0;
  std::error_code error;
  // canonical resolves symbolic links, so the target compares equal to the resolved paths the
  // /proc links point to.
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  // The error_code overloads do not throw. Without /proc the loop runs zero times and the count is
  // 0.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code linkError;
    if (std::filesystem::read_symlink(entry.path(), linkError) == target) {
      ++count;
    }
  }
  return count;
}

// Sparse files hold no data blocks, so sizes far beyond the disk cost nothing; a file system
// that cannot hold such a size skips the test.
bool MakeSparse(const TempLogFile& file, uint64_t size) {
  // Resize reports failure by throwing, so any std::exception means the size could not be set.
  try {
    file.Resize(size);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TEST(OpenLogPosix, FiveGibibyteFileCountsEveryRecord) {
  ScopedTimeZone utc("UTC");
  TempLogFile file;
  file.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", "abcdefgh 3600")});
  if (!MakeSparse(file, 5ull << 30)) {
    GTEST_SKIP() << "the temporary file system cannot hold a 5 GiB sparse file";
  }
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 17207401u);
  EXPECT_EQ(log.TimeBase(), 3600);
  const LogRecord* last = log.CachedRecord(17207400);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->thread, 0);
  EXPECT_EQ(log.CachedRecord(17207401), nullptr);
}

TEST(OpenLogPosix, CountIsCappedAtTheLargestRecordIndex) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1, 42)});
  // The file holds UINT32_MAX + 2 whole records plus 7 stray bytes, which is more records than a
  // 32-bit index can number.
  if (!MakeSparse(file, (uint64_t{UINT32_MAX} + 2) * kRecordSize + 7)) {
    GTEST_SKIP() << "the temporary file system cannot hold a 1.3 TB sparse file";
  }
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  // The count stops at UINT32_MAX, so valid indices run from 0 to UINT32_MAX - 1.
  EXPECT_EQ(log.RecordCount(), UINT32_MAX);
  EXPECT_EQ(log.CachedRecord(0)->thread, 42);
  ASSERT_NE(log.CachedRecord(UINT32_MAX - 1), nullptr);
  // The sparse region reads as zeros, so the last indexable record has time 0.
  EXPECT_EQ(log.CachedRecord(UINT32_MAX - 1)->time, 0u);
}

TEST(OpenLogPosix, MissingFileLeavesThePreviousFileOpen) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1)});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  // After a successful load the log keeps exactly one descriptor open on the file.
  EXPECT_EQ(OpenDescriptorsOf(file.path()), 1);

  const std::string missing = file.directory() + "/missing.pmlog";
  EXPECT_FALSE(log.LoadRecords(missing.c_str()));
  EXPECT_EQ(log.RecordCount(), 0u);
  EXPECT_EQ(log.Records(), nullptr);
  // The status query failed before the previous file was closed.
  EXPECT_EQ(OpenDescriptorsOf(file.path()), 1);

  // A path the status query accepts releases it, even though the load then fails.
  EXPECT_FALSE(log.LoadRecords(file.directory().c_str()));
  EXPECT_EQ(OpenDescriptorsOf(file.path()), 0);
}

TEST(OpenLogPosix, ReloadingReleasesThePreviousFile) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1)});
  {
    OpenLog log;
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    }
    // Five loads of the same file leave one descriptor, so each reload closes the descriptor
    // before it.
    EXPECT_EQ(OpenDescriptorsOf(file.path()), 1);
  }
  // Destroying the log closes the last descriptor.
  EXPECT_EQ(OpenDescriptorsOf(file.path()), 0);
}

TEST(OpenLogPosix, PathsThatAreNoRegularFileFailWithoutHanging) {
  TempLogFile file;
  const std::string fifo = file.directory() + "/pipe.pmlog";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  OpenLog log;
  EXPECT_FALSE(log.LoadRecords(fifo.c_str()));  // no writer: a blocking open would never return
  EXPECT_EQ(log.RecordCount(), 0u);
  // /dev/null is a character device, so it is refused just as the FIFO is.
  EXPECT_FALSE(log.LoadRecords("/dev/null"));
  EXPECT_EQ(log.Records(), nullptr);
}

TEST(OpenLogPosix, SymbolicLinkLoadsItsTarget) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1, 7), MakeRecord(2, 8)});
  const std::string link = file.directory() + "/link.pmlog";
  ASSERT_EQ(::symlink(file.path().c_str(), link.c_str()), 0);
  OpenLog log;
  // The load opens the link's regular target and counts that file's two records.
  ASSERT_TRUE(log.LoadRecords(link.c_str()));
  EXPECT_EQ(log.RecordCount(), 2u);
}

}  // namespace
}  // namespace pelmora
