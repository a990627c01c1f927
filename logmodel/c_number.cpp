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

}  // namespace

int32_t ParseCLong(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // The magnitude is accumulated in 64 bits and stops growing once it is past every 32-bit value,
  // so any number of digits saturates instead of overflowing.
  constexpr int64_t kBeyondRange = int64_t{std::numeric_limits<int32_t>::max()} + 2;
  int64_t magnitude = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (magnitude < kBeyondRange) {
      magnitude = magnitude * 10 + (text[pos] - '0');
    }
    ++pos;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

bool IsWholeCNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) {
    ++pos;
  }
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    ++pos;
  }
  const std::size_t firstDigit = pos;
  constexpr int64_t kBeyondRange = int64_t{std::numeric_limits<int32_t>::max()} + 2;
  int64_t magnitude = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (magnitude < kBeyondRange) {
      magnitude = magnitude * 10 + (text[pos] - '0');
    }
    ++pos;
  }
  if (pos == firstDigit) {
    return false;
  }
  while (pos < text.size() && IsCSpace(text[pos])) {
    ++pos;
  }
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  return pos == text.size() && magnitude <= limit;
}

}  // namespace pelmora
