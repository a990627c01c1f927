/*
 * Checks conversion between instants and local calendar times under a POSIX TZ rule for central
 * European time. It covers the autumn repeated hour, the spring skipped hour and days that carry
 * into the next month, and it checks that exported JSON lines show local times across a clock
 * change.
 */
#include <gtest/gtest.h>

#include <string>

#include "logmodel/export_line_writer.h"
#include "logmodel/local_date_time.h"
#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using test::ScopedTimeZone;

// POSIX TZ rule: standard time one hour ahead of UTC, and summer time from the last Sunday of
// March (02:00) to the last Sunday of October (03:00 local).
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(LocalDateTime, RoundTripsThroughTheLocalClock) {
  ScopedTimeZone berlin(kBerlin);
  LocalDateTime shown;
  ASSERT_TRUE(LocalDateTimeOf(1720000000, shown));  // 09:46:40 UTC, summer
  EXPECT_EQ(shown, (LocalDateTime{2024, 7, 3, 11, 46, 40}));
  EXPECT_EQ(InstantOfLocalDateTime(shown), 1720000000);
  // A negative instant is refused with false.
  EXPECT_FALSE(LocalDateTimeOf(-1, shown));
}

TEST(LocalDateTime, RepeatedHourGivesItsFirstShowing) {
  ScopedTimeZone berlin(kBerlin);
  // 2024-10-27: 02:30 is shown at 00:30 UTC (summer time) and again at 01:30 UTC.
  const std::optional<int64_t> instant = InstantOfLocalDateTime({2024, 10, 27, 2, 30, 0});
  ASSERT_TRUE(instant);
  EXPECT_EQ(*instant, 1729989000);  // 2024-10-27 00:30:00 UTC
}

TEST(LocalDateTime, SkippedHourIsReadOnTheOldClock) {
  ScopedTimeZone berlin(kBerlin);
  // 2024-03-31: the clock jumps from 02:00 to 03:00; 02:30 does not exist.
  const std::optional<int64_t> instant = InstantOfLocalDateTime({2024, 3, 31, 2, 30, 0});
  ASSERT_TRUE(instant);
  LocalDateTime shown;
  ASSERT_TRUE(LocalDateTimeOf(*instant, shown));
  EXPECT_EQ(shown, (LocalDateTime{2024, 3, 31, 3, 30, 0}));
}

TEST(LocalDateTime, DaysCarryIntoTheNextMonth) {
  ScopedTimeZone utc("UTC");
  // Day 32 of January is carried into February 1 rather than refused.
  EXPECT_EQ(InstantOfLocalDateTime({2024, 1, 32, 0, 0, 0}), 1706745600);  // 2024-02-01
  EXPECT_EQ(InstantOfLocalDateTime({1970, 1, 1, 0, 0, 0}), 0);
}

TEST(LocalDateTime, ExportDateTimesFollowTheClockChange) {
  ScopedTimeZone berlin(kBerlin);
  ExportLineWriter writer(ExportFormat::kJsonLines, 0);
  // 2024-10-27 00:59:59 UTC is 02:59:59 summer time; a second later the clock shows 02:00:00.
  const uint32_t beforeChange = 1729990799;
  std::string out;
  // Gives 900 seconds before the change, the last summer second and the two seconds after it, each
  // shown on the local clock. The last value falls on New Year in winter time, UTC+1.
  for (const uint32_t time : {beforeChange - 900, beforeChange, beforeChange + 1, beforeChange + 2,
                              uint32_t{1735689599}}) {
    writer.AppendRecord(out, 0, test::MakeRecord(time));
  }
  EXPECT_NE(out.find("\"2024-10-27T02:44:59\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"2024-10-27T02:59:59\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"2024-10-27T02:00:00\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"2024-10-27T02:00:01\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"2025-01-01T00:59:59\""), std::string::npos) << out;
}

}  // namespace
}  // namespace pelmora
