/*
 * POSIX conversions between instants and local calendar fields. LocalDateTimeOf reads an instant
 * through localtime_r within [0, kLatestConvertibleTime]. InstantOfLocalDateTime goes the other
 * way through mktime and then checks nearby instants so that a repeated hour resolves to its first
 * showing. Both read the TZ setting once, before the first conversion.
 */
#include <ctime>
#include <limits>

#include "logmodel/local_date_time.h"
#include "logmodel/local_time.h"

namespace pelmora {

namespace {

void EnsureZoneRead() {
  static const bool zoneRead = [] {
    tzset();
    return true;
  }();
  (void)zoneRead;
}

}  // namespace

bool LocalDateTimeOf(int64_t t, LocalDateTime& out) {
  // The same range LocalTimeOfDay accepts, so dates and times of day agree on which instants
  // convert.
  if (t < 0 || t > kLatestConvertibleTime) {
    return false;
  }
  EnsureZoneRead();
  const std::time_t seconds = static_cast<std::time_t>(t);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    return false;
  }
  out = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
  return true;
}

std::optional<int64_t> InstantOfLocalDateTime(const LocalDateTime& local) {
  EnsureZoneRead();
  std::tm wanted{};
  wanted.tm_year = local.year - 1900;
  wanted.tm_mon = local.month - 1;
  wanted.tm_mday = local.day;
  wanted.tm_hour = local.hour;
  wanted.tm_min = local.minute;
  wanted.tm_sec = local.second;
  // Lets mktime decide whether daylight saving is in force at that clock reading instead of
  // assuming either.
  wanted.tm_isdst = -1;
  // mktime rewrites its argument into carried-over fields, such as January 32 becoming February 1.
  // Later comparisons use that normalised copy, not the input.
  std::tm normalised = wanted;
  const std::time_t found = std::mktime(&normalised);
  if (found == static_cast<std::time_t>(-1)) {
    // -1 is also 1969-12-31 23:59:59 UTC; only a round trip tells the two apart.
    std::tm check{};
    const std::time_t minusOne = -1;
    // The failure value is kept only when instant -1 really shows the requested clock reading
    // locally.
    if (localtime_r(&minusOne, &check) == nullptr || check.tm_year != normalised.tm_year ||
        check.tm_yday != normalised.tm_yday || check.tm_hour != normalised.tm_hour ||
        check.tm_min != normalised.tm_min || check.tm_sec != normalised.tm_sec) {
      return std::nullopt;
    }
  }
  int64_t instant = static_cast<int64_t>(found);
  // mktime may pick the second showing of a repeated hour; step back to the first one.
  for (const int64_t back : {3600, 1800, 7200}) {
    const std::time_t earlier = static_cast<std::time_t>(instant - back);
    std::tm shown{};
    if (localtime_r(&earlier, &shown) != nullptr && shown.tm_year == normalised.tm_year &&
        shown.tm_yday == normalised.tm_yday && shown.tm_hour == normalised.tm_hour &&
        shown.tm_min == normalised.tm_min && shown.tm_sec == normalised.tm_sec) {
      instant -= back;
      break;
    }
  }
  return instant;
}

}  // namespace pelmora
