#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// How the user's locale groups the digits of a number: the separator ("," in English, "." in
// German and Turkish, nothing in the C locale) and the group sizes as the C library describes
// them (localeconv's `grouping`: each byte one group size from the right, the last repeated).
struct DigitGrouping {
  std::string separator;
  std::string sizes;
};

// The grouping of the current C locale's LC_NUMERIC.
DigitGrouping LocaleDigitGrouping();

// `value` in decimal with its digits grouped: 1204 -> "1,204" in English.
std::string GroupedNumber(uint64_t value, const DigitGrouping& grouping);
std::string GroupedNumber(uint64_t value);

}  // namespace pelmora
