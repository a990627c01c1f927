// Following a log that another writer appends to: what every platform allows while the file is
// mapped (appending; no cutting, renaming or deleting, which Windows refuses).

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
        MakeRecord(i, static_cast<int32_t>(i), 0, 0, "", "", "abcdefgh 0 #" + std::to_string(i)));
  }
  return records;
}

std::string Bytes(const LogRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class OpenLogRefreshTest : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  OpenLog log_;
};

TEST_F(OpenLogRefreshTest, NothingChangedReportsNothing) {
  file_.WriteRecords(Numbered(0, 3));
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kNone);
  EXPECT_EQ(r.previousCount, 3u);
  EXPECT_EQ(r.count, 3u);
  EXPECT_FALSE(r.Appended());
}

TEST_F(OpenLogRefreshTest, AppendedRecordsArePublishedAndReadable) {
  file_.WriteRecords(Numbered(0, 3));
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_EQ(log_.CachedRecord(2)->thread, 2);
  // Enough to need more pages than the first mapping holds.
  file_.AppendRecords(Numbered(3, 5000));

  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kGrew);
  EXPECT_EQ(r.previousCount, 3u);
  EXPECT_EQ(r.count, 5003u);
  ASSERT_EQ(log_.RecordCount(), 5003u);
  EXPECT_EQ(log_.Records()[0].thread, 0);
  EXPECT_EQ(log_.Records()[5002].thread, 5002);
  EXPECT_EQ(log_.CachedRecord(2)->thread, 2);  // the cache follows the new view
  EXPECT_EQ(log_.CachedRecord(5002)->thread, 5002);
  EXPECT_EQ(log_.CachedRecord(5003), nullptr);
  EXPECT_EQ(log_.Refresh().change, LogChange::kNone);
}

TEST_F(OpenLogRefreshTest, APartlyWrittenRecordAppearsOnceComplete) {
  file_.WriteRecords(Numbered(0, 2));
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  const std::string next = Bytes(Numbered(2, 1)[0]);

  file_.AppendBytes(next.substr(0, 100));
  LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kNone);
  EXPECT_EQ(log_.RecordCount(), 2u);
  EXPECT_EQ(log_.CachedRecord(2), nullptr);

  file_.AppendBytes(next.substr(100, 211));  // one byte short
  EXPECT_EQ(log_.Refresh().count, 2u);

  file_.AppendBytes(next.substr(311));
  r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kGrew);
  ASSERT_EQ(r.count, 3u);
  EXPECT_EQ(DescriptionText(log_.Records()[2]), "abcdefgh 0 #2");
}

TEST_F(OpenLogRefreshTest, AFileEmptyAtLoadTakesItsTimeBaseFromItsFirstRecord) {
  file_.WriteBytes("");
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.Refresh().change, LogChange::kNone);

  file_.AppendRecords({MakeRecord(3725, 1, 0, 0, "", "", "abcdefgh 3600"), MakeRecord(7200, 2)});
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kGrew);
  ASSERT_EQ(log_.RecordCount(), 2u);
  EXPECT_EQ(log_.TimeBase(), 3600);
  EXPECT_EQ(log_.FormatRecordTime(log_.Records()[1].time), "01:00:00");

  // A later record never moves the time base.
  file_.AppendRecords({MakeRecord(1, 3, 0, 0, "", "", "abcdefgh 99")});
  EXPECT_EQ(log_.Refresh().count, 3u);
  EXPECT_EQ(log_.TimeBase(), 3600);
}

// Overwrites the file from its start without cutting it, as a writer that starts over in place
// does: to an observer the log was cut and refilled before it could look.
void RewriteFromStart(const std::string& path, const std::vector<LogRecord>& records) {
  std::FILE* out = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(out, nullptr);
  std::fwrite(records.data(), sizeof(LogRecord), records.size(), out);
  std::fclose(out);
}

TEST_F(OpenLogRefreshTest, ARecordZeroRewrittenInPlaceIsACutReadFromTheStart) {
  file_.WriteRecords(Numbered(0, 4));
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  const int64_t timeBase = log_.TimeBase();
  RewriteFromStart(file_.path(), {MakeRecord(1, 99, 0, 0, "", "", "abcdefgh 7200 new")});
  file_.AppendRecords(Numbered(4, 2));
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kCut);
  EXPECT_EQ(r.previousCount, 4u);
  EXPECT_EQ(r.KeptCount(), 0u);
  ASSERT_EQ(r.count, 6u);  // all of the new content, from its start
  EXPECT_EQ(log_.Records()[0].thread, 99);
  EXPECT_EQ(log_.Records()[5].thread, 5);
  // The new record 0 is an ordinary record: the time base stays the log's.
  EXPECT_EQ(log_.TimeBase(), timeBase);
  EXPECT_TRUE(log_.TimeBaseKept());
  EXPECT_TRUE(log_.CutSeen());
  // Growth afterwards is growth of the new content.
  file_.AppendRecords(Numbered(6, 1));
  EXPECT_EQ(log_.Refresh().change, LogChange::kGrew);
  EXPECT_EQ(log_.RecordCount(), 7u);
  // A fresh load takes its time base from record 0 again.
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.TimeBase(), 7200);
  EXPECT_FALSE(log_.TimeBaseKept());
}

TEST_F(OpenLogRefreshTest, ALogRefilledPastItsOldLengthWithTheSameRecordZeroIsACut) {
  file_.WriteRecords(Numbered(0, 4));
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  std::vector<LogRecord> refill = Numbered(0, 1);  // a writer that starts every log alike
  const std::vector<LogRecord> rest = Numbered(500, 9);
  refill.insert(refill.end(), rest.begin(), rest.end());
  RewriteFromStart(file_.path(), refill);
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kCut);
  ASSERT_EQ(r.count, 10u);
  EXPECT_EQ(log_.Records()[1].thread, 500);
  LogRecord copy{};
  ASSERT_TRUE(log_.CopyRecord(3, copy));
  EXPECT_EQ(copy.thread, 502);
}

TEST_F(OpenLogRefreshTest, APathThatAppearsAfterAFailedLoadIsANewLog) {
  const std::string missing = file_.directory() + "/later.pmlog";
  EXPECT_FALSE(log_.LoadRecords(missing.c_str()));
  EXPECT_EQ(log_.Refresh().change, LogChange::kNone);
  {
    std::FILE* out = std::fopen(missing.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
  }
  EXPECT_EQ(log_.Refresh().change, LogChange::kReplaced);
  ASSERT_TRUE(log_.LoadRecords(missing.c_str()));
  EXPECT_EQ(log_.Refresh().change, LogChange::kNone);
}

TEST_F(OpenLogRefreshTest, NothingLoadedNothingToLookAt) {
  const LogRefresh r = log_.Refresh();
  EXPECT_EQ(r.change, LogChange::kNone);
  EXPECT_EQ(r.count, 0u);
}

}  // namespace
}  // namespace pelmora
