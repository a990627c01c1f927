#pragma once

#include <cstdint>
#include <optional>

namespace pelmora {

// A calendar date and time of day on the local clock, as the Time column shows it with its date.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local-clock date and time of t (seconds, the instant FormatRecordTime converts); false for an
// instant the platform's conversion rejects (the range of LocalTimeOfDay). One source file per
// platform implements these two functions.
bool LocalDateTimeOf(int64_t t, LocalDateTime& out);

// The earliest instant whose local-clock date and time is `local`. A time that the clock skips
// (the hour lost when daylight saving starts) is read on the clock of before the change, so 02:30
// becomes 03:30; an hour that the clock shows twice gives its first showing. Fields out of their
// range are carried over as in a calendar (day 32 of January is February 1). Nothing for a date the
// conversion cannot represent.
std::optional<int64_t> InstantOfLocalDateTime(const LocalDateTime& local);

}  // namespace pelmora
