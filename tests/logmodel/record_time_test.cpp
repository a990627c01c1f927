/*
 * Tests FormatRecordTime, which shows a record's Time minus a time base as a time of day
 * "hh:mm:ss" and gives "--:--:--" for an instant the conversion cannot take. It comes in two
 * forms: one returns a string, the other writes into a nine-char buffer. The last test loads a
 * small log under UTC and checks the time base the log derives and how a record's time is then
 * shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "logmodel/local_time.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

constexpr uint32_t kJuly2024 = 1720000000;  // 2024-07-03 09:46:40 UTC

TEST(FormatRecordTime, RendersTheTimeOfDay) {
  ScopedTimeZone utc("UTC");
  // 3725 seconds is 1 h 2 min 5 s, so "01:02:05".
  EXPECT_EQ(FormatRecordTime(3725, 0), "01:02:05");
  EXPECT_EQ(FormatRecordTime(0, 0), "00:00:00");
  EXPECT_EQ(FormatRecordTime(86399, 0), "23:59:59");
  // Only the time of day is shown: 86459 passes midnight and shows as "00:00:59".
  EXPECT_EQ(FormatRecordTime(86400 + 59, 0), "00:00:59");
  // The base is subtracted first: 7325 - 3600 = 3725. A negative base adds: 3665 - (-60) = 3725.
  EXPECT_EQ(FormatRecordTime(3725 + 3600, 3600), "01:02:05");
  EXPECT_EQ(FormatRecordTime(3725 - 60, -60), "01:02:05");
  EXPECT_EQ(FormatRecordTime(kJuly2024, 0), "09:46:40");

  char text[9];
  FormatRecordTime(45296, 0, text);
  EXPECT_STREQ(text, "12:34:56");
}

TEST(FormatRecordTime, RejectsInstantsTheConversionCannotTake) {
  ScopedTimeZone utc("UTC");
  // 0 - 1 = -1 is before the epoch and is rejected.
  EXPECT_EQ(FormatRecordTime(0, 1), "--:--:--");
  EXPECT_EQ(FormatRecordTime(100, INT32_MAX), "--:--:--");
  EXPECT_EQ(FormatRecordTime(0, INT64_MIN / 2), "--:--:--");
  EXPECT_EQ(FormatRecordTime(UINT32_MAX, INT32_MIN - int64_t{3600} * 24 * 365 * 1000), "--:--:--");

  // The last instant the conversion takes, and the one after it.
  const int64_t lastBase = int64_t{UINT32_MAX} - kLatestConvertibleTime;
  // lastBase puts UINT32_MAX - lastBase exactly at kLatestConvertibleTime. One less base is one
  // second later, and that is refused.
  EXPECT_EQ(FormatRecordTime(UINT32_MAX, lastBase), "23:59:59");
  EXPECT_EQ(FormatRecordTime(UINT32_MAX, lastBase - 1), "--:--:--");

  char text[9];
  FormatRecordTime(5, 6, text);
  EXPECT_STREQ(text, "--:--:--");
}

// The first record's description ends in 3600, yet the base is 0, so that number is not taken as a
// base.
TEST(TimeBase, TimeOfRecordUnderUtcWithoutNumber) {
  ScopedTimeZone utc("UTC");
  TempLogFile file;
  file.WriteRecords({MakeRecord(0, 0, 0, 0, "", "", "ab cd 3600"), MakeRecord(3725)});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.TimeBase(), 0);
  EXPECT_EQ(log.FormatRecordTime(log.Records()[1].time), "01:02:05");
}

}  // namespace
}  // namespace pelmora
