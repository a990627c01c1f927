#include "logmodel/open_log.h"

#include <gtest/gtest.h>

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

TEST_F(OpenLogTest, ShortFilesHoldWholeRecordsOnly) {
  file_.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", "abcdefgh 3600")});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_EQ(log_.TimeBase(), 3600);

  file_.WriteBytes(std::string(311, 'a'));
  EXPECT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.CachedRecord(0), nullptr);
  EXPECT_EQ(log_.TimeBase(), 0);  // no record 0, no time base

  file_.WriteRecords({MakeRecord(10, 1), MakeRecord(20, 2)});
  file_.Resize(625);
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_EQ(log_.RecordCount(), 2u);
  ASSERT_NE(log_.Records(), nullptr);
  EXPECT_EQ(log_.Records()[0].thread, 1);
  EXPECT_EQ(log_.Records()[1].thread, 2);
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
    file_.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", c.description)});
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str())) << c.description;
    EXPECT_EQ(log_.TimeBase(), c.expected) << '"' << c.description << '"';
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
}

TEST_F(OpenLogTest, CachedRecordComputesEachAddressOnce) {
  file_.WriteRecords({MakeRecord(1, 11), MakeRecord(2, 22), MakeRecord(3, 33)});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  const uint64_t before = log_.CacheLoads();

  ASSERT_NE(log_.CachedRecord(1), nullptr);
  EXPECT_EQ(log_.CachedRecord(1)->thread, 22);
  EXPECT_EQ(log_.CachedRecord(1), log_.Records() + 1);
  EXPECT_EQ(log_.CacheLoads(), before + 1);
  EXPECT_EQ(log_.CachedRecord(2)->thread, 33);
  EXPECT_EQ(log_.CachedRecord(1)->thread, 22);
  EXPECT_EQ(log_.CacheLoads(), before + 3);
  EXPECT_EQ(log_.CachedRecord(3), nullptr);
  EXPECT_EQ(log_.CachedRecord(UINT32_MAX), nullptr);
  EXPECT_EQ(log_.CacheLoads(), before + 3);

  // A reload forgets the cached record even when the same index is asked for again.
  file_.WriteRecords({MakeRecord(1, 44), MakeRecord(2, 55)});
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  ASSERT_NE(log_.CachedRecord(1), nullptr);
  EXPECT_EQ(log_.CachedRecord(1)->thread, 55);
  EXPECT_EQ(log_.CacheLoads(), before + 4);
}

TEST_F(OpenLogTest, FreshLogHoldsNothing) {
  EXPECT_EQ(log_.RecordCount(), 0u);
  EXPECT_EQ(log_.Records(), nullptr);
  EXPECT_EQ(log_.CachedRecord(0), nullptr);
  EXPECT_FALSE(log_.FileShrank());
}

}  // namespace
}  // namespace pelmora
