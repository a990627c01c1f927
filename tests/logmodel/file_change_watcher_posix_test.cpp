// What inotify adds: the watch follows the name through rotation and deletion, and changes of
// other files in the directory do not wake the follower.

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "logmodel/file_change_watcher.h"
#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::MakeRecord;
using test::TempLogFile;
using WaitResult = FileChangeWatcher::WaitResult;

constexpr auto kPatience = 10s;

class FileChangeWatcherPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords({MakeRecord(1)});
    ASSERT_TRUE(watcher_.Watch(file_.path()));
  }
  void Drain() {
    while (watcher_.TakeNotifications()) {
    }
  }

  TempLogFile file_;
  FileChangeWatcher watcher_;
};

TEST_F(FileChangeWatcherPosixTest, OtherFilesOfTheDirectoryDoNotWake) {
  std::FILE* other = std::fopen((file_.directory() + "/other.txt").c_str(), "wb");
  ASSERT_NE(other, nullptr);
  std::fputs("x", other);
  std::fclose(other);
  EXPECT_EQ(watcher_.Wait(300ms), WaitResult::kQuiet);
}

TEST_F(FileChangeWatcherPosixTest, RotationByRenameWakesAndTheNewFileIsWatched) {
  TempLogFile next;
  next.WriteRecords({MakeRecord(2)});
  ASSERT_EQ(std::rename(file_.path().c_str(), (file_.path() + ".1").c_str()), 0);
  ASSERT_EQ(std::rename(next.path().c_str(), file_.path().c_str()), 0);
  EXPECT_EQ(watcher_.Wait(kPatience), WaitResult::kChanged);
  Drain();

  // Writes to the rotated-away file no longer concern the name...
  {
    std::FILE* old = std::fopen((file_.path() + ".1").c_str(), "ab");
    std::fputs("x", old);
    std::fclose(old);
  }
  EXPECT_EQ(watcher_.Wait(300ms), WaitResult::kQuiet);
  // ...but appends to the file now under it do.
  file_.AppendRecords({MakeRecord(3)});
  EXPECT_EQ(watcher_.Wait(kPatience), WaitResult::kChanged);
}

TEST_F(FileChangeWatcherPosixTest, DeletionAndRecreationWake) {
  ASSERT_EQ(::unlink(file_.path().c_str()), 0);
  EXPECT_EQ(watcher_.Wait(kPatience), WaitResult::kChanged);
  Drain();
  file_.WriteRecords({MakeRecord(4)});
  EXPECT_EQ(watcher_.Wait(kPatience), WaitResult::kChanged);
  Drain();
  file_.AppendRecords({MakeRecord(5)});
  EXPECT_EQ(watcher_.Wait(kPatience), WaitResult::kChanged);
}

TEST_F(FileChangeWatcherPosixTest, TruncationWakes) {
  Drain();
  file_.Resize(0);
  EXPECT_EQ(watcher_.Wait(kPatience), WaitResult::kChanged);
}

}  // namespace
}  // namespace pelmora
