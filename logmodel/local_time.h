#pragma once

#include <cstdint>

namespace pelmora {

// The local-time services that the time base and the Time column rest on; one source file per
// platform (the tz database through localtime_r on POSIX, GetTimeZoneInformation and
// _localtime64_s on Windows).

// Largest t that the 64-bit local-time conversion accepts (3000-12-31 23:59:59 UTC).
inline constexpr int64_t kLatestConvertibleTime = 32535215999;

// Seconds to subtract from local time to get UTC, in force at the instant `utcSeconds`:
// the zone's bias plus, when daylight saving is in force then, the daylight bias.
int64_t ZoneBiasAt(uint64_t utcSeconds);

struct TimeOfDay {
  int hour;
  int minute;
  int second;
};

// Local time of day of t; false when t lies outside [0, kLatestConvertibleTime] or the platform
// rejects it.
bool LocalTimeOfDay(int64_t t, TimeOfDay& out);

}  // namespace pelmora
