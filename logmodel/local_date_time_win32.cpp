/*
 * Windows versions of the calendar conversions, built on _localtime64_s and _mktime64 within [0,
 * kLatestConvertibleTime]. After _mktime64 normalises the fields, the same backward probe as on
 * POSIX moves a repeated hour to its first showing.
 */
#include <ctime>

#include "logmodel/local_date_time.h"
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

bool SameClock(const std::tm& a, const std::tm& b) {
  // Compares day of year rather than month and day; _mktime64 fills tm_yday in `normalised`, so
  // both tm values carry it.
  return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

bool LocalDateTimeOf(int64_t t, LocalDateTime& out) {
  std::tm local{};
  if (!ToLocal(t, local)) {
    return false;
  }
  out = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
  return true;
}

std::optional<int64_t> InstantOfLocalDateTime(const LocalDateTime& local) {
  std::tm normalised{};
  normalised.tm_year = local.year - 1900;
  normalised.tm_mon = local.month - 1;
  normalised.tm_mday = local.day;
  normalised.tm_hour = local.hour;
  normalised.tm_min = local.minute;
  normalised.tm_sec = local.second;
  normalised.tm_isdst = -1;
  // Normalises `normalised` in place, carrying out-of-range fields, so SameClock compares against
  // the carried date.
  const __time64_t found = _mktime64(&normalised);
  if (found == -1) {
    return std::nullopt;  // before 1970 or past 3000: outside what the run-time converts
  }
  int64_t instant = found;
  // One hour, half an hour or two hours back; the first earlier instant that still shows the same
  // clock reading is used.
  for (const int64_t back : {3600, 1800, 7200}) {
    std::tm shown{};
    if (ToLocal(instant - back, shown) && SameClock(shown, normalised)) {
      instant -= back;
      break;
    }
  }
  return instant;
}

}  // namespace pelmora
