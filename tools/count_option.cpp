/*
 * Parses a count digit by digit, refusing empty text, any non-digit, and a value that would pass
 * UINT64_MAX before it is stored.
 */
#include "tools/count_option.h"

namespace pelmora {

std::optional<uint64_t> ParseCount(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace pelmora
