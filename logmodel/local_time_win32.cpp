/*
 * Windows local-time services. Instants are converted through _localtime64_s only within [0,
 * kLatestConvertibleTime]. The zone bias comes from GetTimeZoneInformation at each call, with the
 * daylight part added only when the given instant converts as daylight time.
 */
#include <windows.h>

#include <ctime>
#include <limits>

#include "logmodel/local_time.h"

namespace pelmora {

namespace {

bool ToLocal(int64_t t, std::tm& out) {
  if (t < 0 || t > kLatestConvertibleTime) {
    return false;
  }
  const __time64_t seconds = t;
  return _localtime64_s(&out, &seconds) == 0;
}

}  // namespace

int64_t ZoneBiasAt(uint64_t utcSeconds) {
  TIME_ZONE_INFORMATION zone{};
  // When the zone cannot be read, UTC and local time are treated as equal.
  if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
    return 0;
  }
  // Bias and DaylightBias are in minutes, hence the factor of 60. An instant out of range or
  // rejected by the conversion gets the standard bias alone.
  int64_t bias = static_cast<int64_t>(zone.Bias) * 60;
  std::tm local{};
  if (utcSeconds <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) &&
      ToLocal(static_cast<int64_t>(utcSeconds), local) && local.tm_isdst > 0) {
    bias += static_cast<int64_t>(zone.DaylightBias) * 60;
  }
  return bias;
}

bool LocalTimeOfDay(int64_t t, TimeOfDay& out) {
  std::tm local{};
  if (!ToLocal(t, local)) {
    return false;
  }
  out = TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
  return true;
}

}  // namespace pelmora
