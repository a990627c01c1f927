#include "logmodel/c_number.h"

#include <limits>

namespace pelmora {

namespace {

// White space as isspace() sees it in the C locale.
constexpr bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// What strtol reads of a text: blanks, a sign and a run of digits. The magnitude is accumulated
// in 64 bits and stops growing once it is past every 32-bit value, so any number of digits
// saturates instead of overflowing.
struct CNumberScan {
  bool negative = false;
  bool hasDigits = false;
  int64_t magnitude = 0;
  std::size_t end = 0;  // just past the last digit (or the sign) read
};

CNumberScan ScanCNumber(std::string_view text) {
  CNumberScan scan;
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) {
    ++pos;
  }
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    scan.negative = text[pos] == '-';
    ++pos;
  }
  constexpr int64_t kBeyondRange = int64_t{std::numeric_limits<int32_t>::max()} + 2;
  const std::size_t firstDigit = pos;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (scan.magnitude < kBeyondRange) {
      scan.magnitude = scan.magnitude * 10 + (text[pos] - '0');
    }
    ++pos;
  }
  scan.hasDigits = pos > firstDigit;
  scan.end = pos;
  return scan;
}

}  // namespace

int32_t ParseCLong(std::string_view text) {
  const CNumberScan scan = ScanCNumber(text);
  const int64_t value = scan.negative ? -scan.magnitude : scan.magnitude;
  if (value > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

bool IsWholeCNumber(std::string_view text) {
  const CNumberScan scan = ScanCNumber(text);
  if (!scan.hasDigits) {
    return false;
  }
  std::size_t pos = scan.end;
  while (pos < text.size() && IsCSpace(text[pos])) {
    ++pos;
  }
  const int64_t limit = scan.negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                      : int64_t{std::numeric_limits<int32_t>::max()};
  return pos == text.size() && scan.magnitude <= limit;
}

}  // namespace pelmora
