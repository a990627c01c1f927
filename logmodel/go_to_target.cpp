/*
 * Parses the text typed into Go to, after trimming blanks. Text with neither ':' nor '-' is read
 * only as a record number. Anything else is tried first as a whole time of day, then as a date
 * with an optional time after it. The small Take helpers consume from the front of a string_view
 * held by reference, so each successful step leaves the rest for the next one.
 */
#include "logmodel/go_to_target.h"

#include <string>

namespace pelmora {

namespace {

std::string_view Trimmed(std::string_view text) {
  // Only space, tab, CR and LF count as blanks here.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads exactly `minDigits` to `maxDigits` digits from the front of `text`.
bool TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& out) {
  std::size_t length = 0;
  int value = 0;
  // Stops after `maxDigits` digits even if more follow, so "123" with a limit of 2 yields 12 and
  // leaves "3". The caller's emptiness or separator check then rejects it. At most four digits are
  // ever read, so `value` cannot overflow.
  while (length < text.size() && length < maxDigits && IsDigit(text[length])) {
    value = value * 10 + (text[length] - '0');
    ++length;
  }
  if (length < minDigits) {
    return false;
  }
  text.remove_prefix(length);
  out = value;
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) {
    return false;
  }
  text.remove_prefix(1);
  return true;
}

// "H:MM" or "H:MM:SS", the whole of `text`.
bool ParseTimeOfDay(std::string_view text, LocalDateTime& out) {
  int hour = 0;
  int minute = 0;
  int second = 0;
  // The hour takes one or two digits and the minute exactly two, so "9:05" parses and "9:5" fails.
  if (!TakeNumber(text, 1, 2, hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, 2, minute)) {
    return false;
  }
  // Seconds are optional, but a colon with no two digits after it, as in "14:30:", fails.
  if (TakeChar(text, ':') && !TakeNumber(text, 2, 2, second)) {
    return false;
  }
  // Leftover text such as "14:30x" is rejected here. The fields are written to `out` only on
  // success, so a failed attempt leaves the target's moment untouched.
  if (!text.empty() || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  out.hour = hour;
  out.minute = minute;
  out.second = second;
  return true;
}

bool LeapYear(int year) {
  // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

bool ParseDate(std::string_view& text, LocalDateTime& out) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (!TakeNumber(text, 4, 4, year) || !TakeChar(text, '-') || !TakeNumber(text, 1, 2, month) ||
      !TakeChar(text, '-') || !TakeNumber(text, 1, 2, day)) {
    return false;
  }
  // The month is range-checked before DaysInMonth is evaluated, so the table index stays within
  // 0..11.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return false;
  }
  out.year = year;
  out.month = month;
  out.day = day;
  return true;
}

// Digits, optionally grouped by commas, points, apostrophes or blanks as locales write them.
std::optional<uint64_t> ParseRecordNumber(std::string_view text) {
  // An optional leading '#'; "#" alone then fails the emptiness check.
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
  }
  // Both ends must be digits, so ",5" and "5," fail. A lone separator such as "1,,2" still reads
  // as 12.
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c == ',' || c == '.' || c == '\'' || c == ' ' || c == '_') {
      continue;
    }
    if (!IsDigit(c)) {
      return std::nullopt;
    }
    const auto digit = static_cast<uint64_t>(c - '0');
    // Saturates rather than wrapping. Once at UINT64_MAX, every further digit keeps it there, so a
    // huge number still reads as past every record.
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<GoToTarget> ParseGoToTarget(std::string_view text) {
  text = Trimmed(text);
  GoToTarget target;
  // A '-' sends the text to the date path, so "-5" is not a record number and fails there.
  if (text.find(':') == std::string_view::npos && text.find('-') == std::string_view::npos) {
    const std::optional<uint64_t> record = ParseRecordNumber(text);
    if (!record) {
      return std::nullopt;
    }
    target.kind = GoToTarget::Kind::kRecord;
    target.record = *record;
    return target;
  }
  if (ParseTimeOfDay(text, target.moment)) {
    target.kind = GoToTarget::Kind::kTimeOfDay;
    return target;
  }
  std::string_view rest = text;
  if (!ParseDate(rest, target.moment)) {
    return std::nullopt;
  }
  target.kind = GoToTarget::Kind::kDateTime;
  if (rest.empty()) {
    return target;
  }
  // A date and time are separated by a single space or 'T'/'t'; extra blanks after the separator
  // are trimmed away.
  if (rest.front() != ' ' && rest.front() != 'T' && rest.front() != 't') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  // Overwrites only the clock fields of the moment ParseDate filled. A date alone keeps the
  // default 0:00:00.
  if (!ParseTimeOfDay(Trimmed(rest), target.moment)) {
    return std::nullopt;
  }
  return target;
}

}  // namespace pelmora
