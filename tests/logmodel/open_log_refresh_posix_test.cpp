// Following a log through what POSIX allows under a mapping: cutting the file short, renaming
// another file over it (rotation) and deleting it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

std::vector<LogRecord> Numbered(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    records.push_back(
        MakeRecord(i, static_cast<int32_t>(i), 0, 0, "", "", "#" + std::to_string(i)));
  }
  return records;
}

class OpenLogRefreshPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(Numbered(0, 2000));
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  }

  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  OpenLog log_;
};

TEST_F(OpenLogRefreshPosixTest, AShrinkLowersTheCountToTheRecordsLeft) {
  ASSERT_NE(log_.CachedRecord(1500), nullptr);
  file_.Resize(10 * kRecordSize + 5);
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kShrank);
  EXPECT_EQ(r.previousCount, 2000u);
  EXPECT_EQ(r.count, 10u);
  EXPECT_EQ(log_.RecordCount(), 10u);
  EXPECT_EQ(log_.CachedRecord(1500), nullptr);
  EXPECT_EQ(log_.CachedRecord(9)->thread, 9);
  EXPECT_FALSE(log_.FileShrank());  // nothing past the end was read
}

TEST_F(OpenLogRefreshPosixTest, GrowthAfterAShrinkShowsTheNewRecordsNotTheZerosOfTheCut) {
  file_.Resize(10 * kRecordSize);
  // A reader that still had the old count reads the vanished tail: the guard gives zeros.
  EXPECT_EQ(log_.Records()[1999].thread, 0);
  ASSERT_TRUE(log_.FileShrank());
  ASSERT_EQ(log_.Refresh().count, 10u);

  file_.AppendRecords(Numbered(5000, 1990));
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kGrew);
  ASSERT_EQ(r.count, 2000u);
  EXPECT_EQ(log_.Records()[1999].thread, 6989);
  EXPECT_EQ(log_.Records()[10].thread, 5000);
  EXPECT_FALSE(log_.FileShrank());
}

TEST_F(OpenLogRefreshPosixTest, CutToNothingThenWrittenAnewIsACutOfTheSameLog) {
  // Copy and truncate: the server keeps writing into the same file.
  file_.Resize(0);
  EXPECT_EQ(log_.Refresh().change, LogChange::kShrank);
  EXPECT_EQ(log_.RecordCount(), 0u);
  file_.AppendRecords({MakeRecord(1, 77, 0, 0, "", "", "other")});
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kCut);
  ASSERT_EQ(log_.RecordCount(), 1u);  // followed on, not left for a reload
  EXPECT_EQ(log_.Records()[0].thread, 77);
  file_.AppendRecords(Numbered(1, 2));
  EXPECT_EQ(log_.Refresh().change, LogChange::kGrew);
  EXPECT_EQ(log_.RecordCount(), 3u);
}

TEST_F(OpenLogRefreshPosixTest, ACutInsideARecordWithTheWriterGoingOnIsMisaligned) {
  file_.Resize(10 * kRecordSize + 100);
  const LogRefresh cut = log_.Refresh();
  EXPECT_EQ(cut.change, LogChange::kShrank);
  EXPECT_FALSE(cut.misaligned);  // the stray bytes may still be a record being written
  file_.AppendRecords(Numbered(3000, 3));
  const LogRefresh grown = log_.Refresh();
  EXPECT_TRUE(grown.misaligned);
  EXPECT_TRUE(log_.Misaligned());
  file_.AppendRecords(Numbered(3003, 1));
  EXPECT_FALSE(log_.Refresh().misaligned);  // said once
  EXPECT_TRUE(log_.Misaligned());
}

TEST_F(OpenLogRefreshPosixTest, ARecordBeingWrittenAfterACutIsNoMisalignment) {
  file_.Resize(10 * kRecordSize);
  ASSERT_EQ(log_.Refresh().change, LogChange::kShrank);
  const std::string record = [] {
    const LogRecord r = MakeRecord(1, 5);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
  }();
  file_.AppendBytes(record.substr(0, 100));
  EXPECT_FALSE(log_.Refresh().misaligned);
  file_.AppendBytes(record.substr(100));
  file_.AppendBytes(record.substr(0, 100));
  EXPECT_FALSE(log_.Refresh().misaligned);
  file_.AppendBytes(record.substr(100));
  EXPECT_FALSE(log_.Refresh().misaligned);
  EXPECT_FALSE(log_.Misaligned());
  EXPECT_EQ(log_.RecordCount(), 12u);
}

TEST(OpenLogCapTest, AFileBeyondTheIndexRangeSaysHowManyRecordsItHolds) {
  TempLogFile file;
  const uint64_t records = kMaxRecordCount + 5;
  file.WriteBytes({});
  file.Resize(records * kRecordSize);  // sparse: no disk used
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), kMaxRecordCount);
  EXPECT_TRUE(log.CountCapped());
  EXPECT_EQ(log.RecordsInFile(), records);

  TempLogFile small;
  small.WriteRecords(Numbered(0, 3));
  ASSERT_TRUE(log.LoadRecords(small.path().c_str()));
  EXPECT_FALSE(log.CountCapped());
  EXPECT_EQ(log.RecordsInFile(), 3u);
}

TEST_F(OpenLogRefreshPosixTest, RenamingAnotherFileOverThePathIsAReplacement) {
  // Records the old file received just before the rotation are still published.
  file_.AppendRecords(Numbered(2000, 5));
  TempLogFile next;
  next.WriteRecords(Numbered(100, 3));
  ASSERT_EQ(std::rename(next.path().c_str(), file_.path().c_str()), 0);

  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kReplaced);
  EXPECT_EQ(r.count, 2005u);
  EXPECT_EQ(log_.Records()[2004].thread, 2004);
  // Until it is loaded again the old file stays and stays replaced.
  EXPECT_EQ(log_.Refresh().change, LogChange::kReplaced);
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.RecordCount(), 3u);
  EXPECT_EQ(log_.Refresh().change, LogChange::kNone);
}

TEST_F(OpenLogRefreshPosixTest, ADeletedFileIsRemovedAndItsRecordsStayReadable) {
  ASSERT_EQ(::unlink(file_.path().c_str()), 0);
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kRemoved);
  EXPECT_EQ(r.count, 2000u);
  EXPECT_EQ(log_.Records()[1999].thread, 1999);

  file_.WriteRecords(Numbered(0, 1));  // created anew under the name
  EXPECT_EQ(log_.Refresh().change, LogChange::kReplaced);
}

}  // namespace
}  // namespace pelmora
