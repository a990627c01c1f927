#include "logmodel/open_log.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

class OpenLogTest : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  OpenLog log_;
};

// Each content has a file of its own: Windows cannot cut a file short while a view of it is
// mapped, so a loaded file is never rewritten in these tests.
TEST_F(OpenLogTest, ShortFilesHoldWholeRecordsOnly) {
  TempLogFile oneRecord;
  TempLogFile tooShort;
  TempLogFile twoAndAByte;
  oneRecord.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", "abcdefgh 3600")});
  tooShort.WriteBytes(std::string(311, 'a'));
  twoAndAByte.WriteRecords({MakeRecord(10, 1), MakeRecord(20, 2)});
  twoAndAByte.Resize(625);

  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(oneRecord.path().c_str()));
  ASSERT_EQ(log.TimeBase(), 3600);

  EXPECT_TRUE(log.LoadRecords(tooShort.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 0u);
  EXPECT_EQ(log.CachedRecord(0), nullptr);
  EXPECT_EQ(log.TimeBase(), 0);  // no record 0, no time base

  ASSERT_TRUE(log.LoadRecords(twoAndAByte.path().c_str()));
  ASSERT_EQ(log.RecordCount(), 2u);
  ASSERT_NE(log.Records(), nullptr);
  EXPECT_EQ(log.Records()[0].thread, 1);
  EXPECT_EQ(log.Records()[1].thread, 2);
}

TEST_F(OpenLogTest, OneRecordFileTakesTheTimeBaseFromItself) {
  file_.WriteRecords({MakeRecord(100, -2147483647 - 1, 0, 0, "", "", "abcdefgh 3600 rest")});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_EQ(log_.RecordCount(), 1u);
  EXPECT_EQ(log_.Records()[0].thread, -2147483647 - 1);
  EXPECT_EQ(log_.TimeBase(), 3600);
}

struct TimeBaseCase {
  std::string description;
  int64_t expected;
};

TEST_F(OpenLogTest, TimeBaseNumberFollowsTheFirstSpaceAtOrAfterByteEight) {
  const std::vector<TimeBaseCase> cases = {
      {"abcdefgh 3600 rest", 3600},
      {"ab cd 3600", 0},        // no space at or after byte 8: atoi of the whole text
      {"12345678", 12345678},   // eight bytes: the whole text
      {"  -42", -42},           // leading white space and sign, whole text
      {"abcdefgh ", 0},         // nothing after the space
      {"abcdefghij 77 x", 77},  // the first space after byte 8
      {"abcdefgh  -9", -9},     // atoi skips the second space
      {"server started 99999999999", INT32_MAX},
      {"server started -99999999999", INT32_MIN},
      {"", 0},
  };
  for (const TimeBaseCase& c : cases) {
    TempLogFile file;
    file.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", c.description)});
    OpenLog log;
    ASSERT_TRUE(log.LoadRecords(file.path().c_str())) << c.description;
    EXPECT_EQ(log.TimeBase(), c.expected) << '"' << c.description << '"';
  }
}

TEST_F(OpenLogTest, TimeBaseNeverReadsPastAFullDescription) {
  // The description fills its field with blanks; record 1 begins with digits that an unbounded
  // read would take for N.
  file_.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", "abcdefgh " + std::string(247, ' ')),
                      MakeRecord(0x37373737)});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.TimeBase(), 0);
}

TEST_F(OpenLogTest, EmptyFileIsALogWithoutRecords) {
  file_.WriteBytes("");
  EXPECT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.Records(), nullptr);
  EXPECT_EQ(log_.CachedRecord(0), nullptr);
}

TEST_F(OpenLogTest, MissingFileLoadsNothing) {
  file_.WriteRecords({MakeRecord(1), MakeRecord(2)});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_EQ(log_.RecordCount(), 2u);

  const std::string missing = file_.directory() + "/missing.pmlog";
  EXPECT_FALSE(log_.LoadRecords(missing.c_str()));
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.Records(), nullptr);
  EXPECT_EQ(log_.CachedRecord(0), nullptr);
}

TEST_F(OpenLogTest, DirectoryLoadsNothing) {
  file_.WriteRecords({MakeRecord(1)});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_FALSE(log_.LoadRecords(file_.directory().c_str()));
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.Records(), nullptr);
  EXPECT_FALSE(log_.LoadRecords(nullptr));
}

TEST_F(OpenLogTest, ReloadPublishesTheNewFile) {
  file_.WriteRecords({MakeRecord(1, 11), MakeRecord(2, 22), MakeRecord(3, 33)});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_EQ(log_.RecordCount(), 3u);

  TempLogFile other;
  other.WriteRecords({MakeRecord(9, 99, 0, 0, "", "", "abcdefgh 5")});
  ASSERT_TRUE(log_.LoadRecords(other.path().c_str()));
  ASSERT_EQ(log_.RecordCount(), 1u);
  EXPECT_EQ(log_.Records()[0].thread, 99);
  EXPECT_EQ(log_.TimeBase(), 5);

  // And back, which also lets go of `other` before it is removed.
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.RecordCount(), 3u);
  EXPECT_EQ(log_.TimeBase(), 0);
}

TEST_F(OpenLogTest, CachedRecordComputesEachAddressOnce) {
  TempLogFile first;
  TempLogFile second;
  first.WriteRecords({MakeRecord(1, 11), MakeRecord(2, 22), MakeRecord(3, 33)});
  second.WriteRecords({MakeRecord(1, 44), MakeRecord(2, 55)});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(first.path().c_str()));
  const uint64_t before = log.CacheLoads();

  ASSERT_NE(log.CachedRecord(1), nullptr);
  EXPECT_EQ(log.CachedRecord(1)->thread, 22);
  // A copy of its own, not the mapped record that another process may change meanwhile.
  EXPECT_NE(log.CachedRecord(1), log.Records() + 1);
  EXPECT_EQ(std::memcmp(log.CachedRecord(1), log.Records() + 1, kRecordSize), 0);
  EXPECT_EQ(log.CacheLoads(), before + 1);
  EXPECT_EQ(log.CachedRecord(2)->thread, 33);
  EXPECT_EQ(log.CachedRecord(1)->thread, 22);
  EXPECT_EQ(log.CacheLoads(), before + 3);
  EXPECT_EQ(log.CachedRecord(3), nullptr);
  EXPECT_EQ(log.CachedRecord(UINT32_MAX), nullptr);
  EXPECT_EQ(log.CacheLoads(), before + 3);

  // A reload forgets the cached record even when the same index is asked for again.
  ASSERT_TRUE(log.LoadRecords(second.path().c_str()));
  ASSERT_NE(log.CachedRecord(1), nullptr);
  EXPECT_EQ(log.CachedRecord(1)->thread, 55);
  EXPECT_EQ(log.CacheLoads(), before + 4);
}

TEST_F(OpenLogTest, FreshLogHoldsNothing) {
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.Records(), nullptr);
  EXPECT_EQ(log_.CachedRecord(0), nullptr);
  EXPECT_FALSE(log_.FileShrank());
}

}  // namespace
}  // namespace pelmora
