// The time base under zones switched inside the process, which the C library allows on POSIX
// (TZ and tzset). On Windows the system zone is fixed for the life of a process; the same
// arithmetic is tested there per zone by time_base_win32_test.cpp.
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

}  // namespace
}  // namespace pelmora
