// The Windows time base: the zone's bias from GetTimeZoneInformation, daylight saving as
// _localtime64_s finds it. CTest runs this program once under each zone below with TZ set before
// Wine starts (Wine takes the system zone from it), and once more under the machine's own zone,
// where only the zone-independent properties are checked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "logmodel/local_time.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

constexpr uint32_t kJuly2024 = 1720000000;     // 2024-07-03 09:46:40 UTC
constexpr uint32_t kJanuary2024 = 1705000000;  // 2024-01-11 19:06:40 UTC
// Europe/Berlin switched to summer time at 2024-03-31 01:00:00 UTC, New York at 07:00:00 UTC on
// 2024-03-10.
constexpr uint32_t kBerlinSpring2024 = 1711846800;
constexpr uint32_t kNewYorkSpring2024 = 1710054000;

struct ZoneExpectation {
  const char* tz;
  int64_t winterBias;  // seconds, local = UTC - bias
  int64_t summerBias;
  uint32_t springForward;  // first second of daylight saving in 2024, 0 when there is none
  const char* julyLocal;   // local time of day of kJuly2024
};

constexpr ZoneExpectation kZones[] = {
    {"UTC", 0, 0, 0, "09:46:40"},
    {"America/New_York", 5 * 3600, 4 * 3600, kNewYorkSpring2024, "05:46:40"},
    {"Europe/Berlin", -3600, -7200, kBerlinSpring2024, "11:46:40"},
};

// The zone Wine was started in, when it is one of ours.
const ZoneExpectation* ZoneOfThisRun() {
  const char* tz = std::getenv("TZ");
  for (const ZoneExpectation& zone : kZones) {
    if (tz != nullptr && std::string(tz) == zone.tz) {
      return &zone;
    }
  }
  return nullptr;
}

std::string TimeOfDayText(int64_t t) {
  TimeOfDay local{};
  if (!LocalTimeOfDay(t, local)) {
    return "rejected";
  }
  char text[9];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.hour, local.minute, local.second);
  return text;
}

class TimeBaseWin32 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    zone_ = ZoneOfThisRun();
    // Wine copies the Unix TZ into the Windows environment too, where the C run-time would read
    // a name like America/New_York as a POSIX rule and go its own way. A Windows machine has no
    // TZ: without it the run-time follows the system zone, as it does there.
    _putenv("TZ=");
    _tzset();
  }

  static const ZoneExpectation* zone_;
};

const ZoneExpectation* TimeBaseWin32::zone_ = nullptr;

TEST_F(TimeBaseWin32, BiasIsTheSystemZoneBiasPlusTheDaylightBiasWhenInForce) {
  if (zone_ == nullptr) {
    GTEST_SKIP() << "run under TZ=UTC, America/New_York or Europe/Berlin for the zone's numbers";
  }
  SCOPED_TRACE(zone_->tz);
  TIME_ZONE_INFORMATION system{};
  ASSERT_NE(GetTimeZoneInformation(&system), TIME_ZONE_ID_INVALID);
  EXPECT_EQ(int64_t{system.Bias} * 60, zone_->winterBias);

  EXPECT_EQ(ZoneBiasAt(kJanuary2024), zone_->winterBias);
  EXPECT_EQ(ZoneBiasAt(kJuly2024), zone_->summerBias);
  if (zone_->springForward != 0) {
    EXPECT_EQ(ZoneBiasAt(zone_->springForward - 1), zone_->winterBias);
    EXPECT_EQ(ZoneBiasAt(zone_->springForward), zone_->summerBias);
  }
  // Beyond the conversion's range there is no daylight state to find.
  EXPECT_EQ(ZoneBiasAt(UINT64_MAX), zone_->winterBias);
  EXPECT_EQ(ZoneBiasAt(kLatestConvertibleTime + 1), zone_->winterBias);
  EXPECT_EQ(TimeOfDayText(kJuly2024), zone_->julyLocal);
}

TEST_F(TimeBaseWin32, LoadSubtractsTheBiasInForceAtRecordZero) {
  if (zone_ == nullptr) {
    GTEST_SKIP() << "run under TZ=UTC, America/New_York or Europe/Berlin for the zone's numbers";
  }
  SCOPED_TRACE(zone_->tz);
  TempLogFile summer("summer.pmlog");
  summer.WriteRecords(
      {MakeRecord(kJuly2024, 0, 0, 0, "", "", "log opened 60"), MakeRecord(kJuly2024 + 3600)});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(summer.path().c_str()));
  EXPECT_EQ(log.TimeBase(), 60 - zone_->summerBias);

  TempLogFile winter("winter.pmlog");
  winter.WriteRecords({MakeRecord(kJanuary2024, 0, 0, 0, "", "", "log opened 0")});
  OpenLog winterLog;
  ASSERT_TRUE(winterLog.LoadRecords(winter.path().c_str()));
  EXPECT_EQ(winterLog.TimeBase(), -zone_->winterBias);
  // A summer record of a log that began in winter is shown shifted by the daylight bias: the
  // time base keeps the state found at record 0.
  const int64_t daylightShift = zone_->winterBias - zone_->summerBias;
  const int64_t shownSeconds = 9 * 3600 + 46 * 60 + 40 + daylightShift;
  char expected[9];
  std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", static_cast<int>(shownSeconds / 3600),
                static_cast<int>(shownSeconds / 60 % 60), static_cast<int>(shownSeconds % 60));
  EXPECT_EQ(winterLog.FormatRecordTime(kJuly2024), expected);
}

// Whatever the zone: as long as the daylight-saving state matches record 0's, a record shows the
// UTC time of day of (Time - N).
TEST_F(TimeBaseWin32, RecordsShowUtcTimeOfDayWhileTheDaylightStateMatches) {
  for (const uint32_t first : {kJanuary2024, kJuly2024}) {
    TempLogFile file;
    file.WriteRecords({MakeRecord(first, 0, 0, 0, "", "", "opened at 3725"),
                       MakeRecord(first + 3725), MakeRecord(first + 86399)});
    OpenLog log;
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    const int64_t utc[] = {int64_t{first} - 3725, int64_t{first}, int64_t{first} + 86399 - 3725};
    for (uint32_t i = 0; i < 3; ++i) {
      const int64_t second = utc[i] % 86400;
      char expected[9];
      std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", static_cast<int>(second / 3600),
                    static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
      EXPECT_EQ(log.FormatRecordTime(log.Records()[i].time), expected)
          << "first " << first << " #" << i;
    }
  }
}

TEST_F(TimeBaseWin32, InstantsOutsideTheConversionRangeAreRejected) {
  TimeOfDay local{};
  EXPECT_FALSE(LocalTimeOfDay(-1, local));
  EXPECT_FALSE(LocalTimeOfDay(kLatestConvertibleTime + 1, local));
  EXPECT_TRUE(LocalTimeOfDay(kJuly2024, local));
  EXPECT_EQ(FormatRecordTime(0, 1), "--:--:--");
}

}  // namespace
}  // namespace pelmora
