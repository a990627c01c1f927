#include "logmodel/log_file_shape.h"

#include <gtest/gtest.h>

#include <string>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

TEST(LogFileShapeTest, StartRecordCarriesTheTimeBaseNumberWhereTheLoaderReadsIt) {
  for (const char* text :
       {"abcdefgh 3600", "Log start -3600 server", "Log start  +0", "ab cd ef 7"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(IsStartRecord(MakeRecord(0, 0, 0, 0, "", "", text)));
  }
  // No space at or after byte 8, nothing after it, or no digit: the time base would be 0 by
  // default, not by the record.
  for (const char* text :
       {"", "ab cd 3600", "abcdefgh", "abcdefgh ", "abcdefgh x1", "abcdefgh -"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsStartRecord(MakeRecord(0, 0, 0, 0, "", "", text)));
  }
}

TEST(LogFileShapeTest, OnlyBothSignsTogetherMakeAFileDoubtful) {
  const LogRecord start = MakeRecord(0, 0, 0, 0, "", "", "Log start 0 opened");
  const LogRecord other = MakeRecord(5, 1, 2, 3, "10.0.0.1", "", "connect");
  EXPECT_TRUE(MayNotBeALog(&other, 3 * kRecordSize + 17));
  EXPECT_FALSE(MayNotBeALog(&other, 3 * kRecordSize));  // whole records: a log without its start
  EXPECT_FALSE(MayNotBeALog(&start, 3 * kRecordSize + 17));  // a log with a record on its way
  EXPECT_FALSE(MayNotBeALog(nullptr, 100));                  // no row is shown at all
  EXPECT_NE(MayNotBeALogNotice(1001).find("1001 bytes"), std::string::npos);
}

TEST(LogFileShapeTest, LoadedFileIsJudgedOnItsBytes) {
  TempLogFile text("notes.txt");
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    bytes += "Line " + std::to_string(i) + " of a text file that is no log at all.\n";
  }
  text.WriteBytes(bytes);
  ASSERT_NE(bytes.size() % kRecordSize, 0u);
  TempLogFile log;
  log.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", "Log start 0"), MakeRecord(1)});
  log.AppendBytes("partial");

  OpenLog open;
  EXPECT_FALSE(MayNotBeALog(open));  // nothing loaded
  ASSERT_TRUE(open.LoadRecords(text.path().c_str()));
  ASSERT_GE(open.RecordCount(), 1u);
  EXPECT_TRUE(MayNotBeALog(open));
  EXPECT_EQ(MayNotBeALogNotice(open), MayNotBeALogNotice(bytes.size()));
  ASSERT_TRUE(open.LoadRecords(log.path().c_str()));
  EXPECT_FALSE(MayNotBeALog(open));
  EXPECT_EQ(MayNotBeALogNotice(open), "");
}

}  // namespace
}  // namespace pelmora
