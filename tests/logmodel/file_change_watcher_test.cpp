// The notifications a follower wakes on, on every platform: appends to the watched file, a file
// created under a name that did not exist yet, and the timeout without either.

#include "logmodel/file_change_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using test::MakeRecord;
using test::TempLogFile;
using WaitResult = FileChangeWatcher::WaitResult;

// Long enough for a loaded machine; a working watcher answers in milliseconds.
constexpr auto kPatience = 10s;

// Waits for a notification, skipping those that an earlier step of the test left pending.
bool ChangedWithin(FileChangeWatcher& watcher, std::chrono::milliseconds patience) {
  return watcher.Wait(patience) == WaitResult::kChanged;
}

TEST(FileChangeWatcherTest, AnAppendWakesTheWaiter) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1)});
  FileChangeWatcher watcher;
  ASSERT_TRUE(watcher.Watch(file.path()));
  EXPECT_TRUE(watcher.Watching());
  EXPECT_NE(watcher.NativeHandle(), -1);
  file.AppendRecords({MakeRecord(2)});
  EXPECT_TRUE(ChangedWithin(watcher, kPatience));
}

TEST(FileChangeWatcherTest, QuietFileTimesOut) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(1)});
  FileChangeWatcher watcher;
  ASSERT_TRUE(watcher.Watch(file.path()));
  while (watcher.TakeNotifications()) {
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(watcher.Wait(200ms), WaitResult::kQuiet);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  EXPECT_FALSE(watcher.TakeNotifications());
}

TEST(FileChangeWatcherTest, AFileCreatedUnderTheNameWakesTheWaiterAndIsWatchedFromThen) {
  TempLogFile file;  // not created yet
  FileChangeWatcher watcher;
  ASSERT_TRUE(watcher.Watch(file.path()));
  file.WriteRecords({MakeRecord(1)});
  EXPECT_TRUE(ChangedWithin(watcher, kPatience));
  while (watcher.TakeNotifications()) {
  }
  file.AppendRecords({MakeRecord(2)});
  EXPECT_TRUE(ChangedWithin(watcher, kPatience));
}

TEST(FileChangeWatcherTest, WithoutAWatchWaitIsATimer) {
  FileChangeWatcher watcher;
  EXPECT_FALSE(watcher.Watching());
  EXPECT_FALSE(watcher.TakeNotifications());
  EXPECT_EQ(watcher.Wait(50ms), WaitResult::kQuiet);
  TempLogFile file;
  ASSERT_TRUE(watcher.Watch(file.path()));
  watcher.Stop();
  EXPECT_FALSE(watcher.Watching());
  EXPECT_EQ(watcher.NativeHandle(), -1);
}

}  // namespace
}  // namespace pelmora
