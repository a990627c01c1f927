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

// Zones written as POSIX rules, so the tests need no time-zone database.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

constexpr uint32_t kJuly2024 = 1720000000;     // 2024-07-03 09:46:40 UTC
constexpr uint32_t kJanuary2024 = 1705000000;  // 2024-01-11 19:06:40 UTC

TEST(FormatRecordTime, RendersTheTimeOfDay) {
  ScopedTimeZone utc("UTC");
  EXPECT_EQ(FormatRecordTime(3725, 0), "01:02:05");
  EXPECT_EQ(FormatRecordTime(0, 0), "00:00:00");
  EXPECT_EQ(FormatRecordTime(86399, 0), "23:59:59");
  EXPECT_EQ(FormatRecordTime(86400 + 59, 0), "00:00:59");
  EXPECT_EQ(FormatRecordTime(3725 + 3600, 3600), "01:02:05");
  EXPECT_EQ(FormatRecordTime(3725 - 60, -60), "01:02:05");
  EXPECT_EQ(FormatRecordTime(kJuly2024, 0), "09:46:40");

  char text[9];
  FormatRecordTime(45296, 0, text);
  EXPECT_STREQ(text, "12:34:56");
}

TEST(FormatRecordTime, RejectsInstantsTheConversionCannotTake) {
  ScopedTimeZone utc("UTC");
  EXPECT_EQ(FormatRecordTime(0, 1), "--:--:--");
  EXPECT_EQ(FormatRecordTime(100, INT32_MAX), "--:--:--");
  EXPECT_EQ(FormatRecordTime(0, INT64_MIN / 2), "--:--:--");
  EXPECT_EQ(FormatRecordTime(UINT32_MAX, INT32_MIN - int64_t{3600} * 24 * 365 * 1000), "--:--:--");

  // The last instant the conversion takes, and the one after it.
  const int64_t lastBase = int64_t{UINT32_MAX} - kLatestConvertibleTime;
  EXPECT_EQ(FormatRecordTime(UINT32_MAX, lastBase), "23:59:59");
  EXPECT_EQ(FormatRecordTime(UINT32_MAX, lastBase - 1), "--:--:--");

  char text[9];
  FormatRecordTime(5, 6, text);
  EXPECT_STREQ(text, "--:--:--");
}

TEST(LocalTime, BiasIsTheZoneOffsetInForceAtTheInstant) {
  {
    ScopedTimeZone utc("UTC");
    EXPECT_EQ(ZoneBiasAt(kJuly2024), 0);
  }
  {
    ScopedTimeZone berlin(kBerlin);
    EXPECT_EQ(ZoneBiasAt(kJanuary2024), -3600);
    EXPECT_EQ(ZoneBiasAt(kJuly2024), -7200);
  }
  {
    ScopedTimeZone newYork(kNewYork);
    EXPECT_EQ(ZoneBiasAt(kJanuary2024), 5 * 3600);
    EXPECT_EQ(ZoneBiasAt(kJuly2024), 4 * 3600);
  }
}

TEST(LocalTime, TimeOfDayIsLocal) {
  ScopedTimeZone berlin(kBerlin);
  TimeOfDay local{};
  ASSERT_TRUE(LocalTimeOfDay(kJuly2024, local));
  EXPECT_EQ(local.hour, 11);
  EXPECT_EQ(local.minute, 46);
  EXPECT_EQ(local.second, 40);
  EXPECT_FALSE(LocalTimeOfDay(-1, local));
  EXPECT_FALSE(LocalTimeOfDay(kLatestConvertibleTime + 1, local));
  EXPECT_TRUE(LocalTimeOfDay(kLatestConvertibleTime, local));
}

// With a daylight-saving zone the bias at record 0's Time enters the time base, so that a record
// shows the UTC time of day of (Time - N) while the daylight-saving state matches record 0's.
TEST(TimeBase, SubtractsTheBiasInForceAtRecordZero) {
  TempLogFile file;
  OpenLog log;
  {
    ScopedTimeZone berlin(kBerlin);
    file.WriteRecords(
        {MakeRecord(kJuly2024, 0, 0, 0, "", "", "log opened 60"), MakeRecord(kJuly2024 + 3600)});
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(log.TimeBase(), 60 + 7200);
    EXPECT_EQ(log.FormatRecordTime(log.Records()[0].time), "09:45:40");
    EXPECT_EQ(log.FormatRecordTime(log.Records()[1].time), "10:45:40");
    // Winter at record 0: one hour of bias only.
    file.WriteRecords({MakeRecord(kJanuary2024, 0, 0, 0, "", "", "log opened 0")});
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(log.TimeBase(), 3600);
    EXPECT_EQ(log.FormatRecordTime(kJanuary2024), "19:06:40");
  }
  {
    ScopedTimeZone newYork(kNewYork);
    file.WriteRecords({MakeRecord(kJuly2024, 0, 0, 0, "", "", "log opened 0")});
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(log.TimeBase(), -4 * 3600);
    EXPECT_EQ(log.FormatRecordTime(kJuly2024), "09:46:40");
    char text[9];
    log.FormatRecordTime(kJuly2024 + 1, text);
    EXPECT_STREQ(text, "09:46:41");
  }
}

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
