#include "logmodel/local_time.h"

#include <ctime>
#include <limits>

namespace pelmora {

namespace {

// localtime_r need not consult TZ on every call; read the zone once before the first conversion.
// A test or program that changes TZ later calls tzset() itself, as the C library asks.
void EnsureZoneRead() {
  static const bool zoneRead = [] {
    tzset();
    return true;
  }();
  (void)zoneRead;
}

bool ToLocal(int64_t t, std::tm& out) {
  if (t < std::numeric_limits<std::time_t>::min() || t > std::numeric_limits<std::time_t>::max()) {
    return false;
  }
  EnsureZoneRead();
  const std::time_t seconds = static_cast<std::time_t>(t);
  return localtime_r(&seconds, &out) != nullptr;
}

}  // namespace

int64_t ZoneBiasAt(uint64_t utcSeconds) {
  std::tm local{};
  if (utcSeconds > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
      !ToLocal(static_cast<int64_t>(utcSeconds), local)) {
    return 0;
  }
  return -static_cast<int64_t>(local.tm_gmtoff);
}

bool LocalTimeOfDay(int64_t t, TimeOfDay& out) {
  if (t < 0 || t > kLatestConvertibleTime) {
    return false;
  }
  std::tm local{};
  if (!ToLocal(t, local)) {
    return false;
  }
  out = TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
  return true;
}

}  // namespace pelmora
