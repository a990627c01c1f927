/*
 * Formats unsigned numbers in decimal with the digit groups of the current C locale. The
 * one-argument GroupedNumber reads that grouping from localeconv anew on every call.
 */
#include "session/number_text.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <vector>

namespace pelmora {

DigitGrouping LocaleDigitGrouping() {
  const std::lconv* conventions = std::localeconv();
  // A missing field gives an empty grouping, which GroupedNumber prints ungrouped.
  if (conventions == nullptr || conventions->thousands_sep == nullptr ||
      conventions->grouping == nullptr) {
    return {};
  }
  return {conventions->thousands_sep, conventions->grouping};
}

std::string GroupedNumber(uint64_t value, const DigitGrouping& grouping) {
  const std::string digits = std::to_string(value);
  if (grouping.separator.empty() || grouping.sizes.empty()) {
    return digits;
  }
  // Cut the digits into groups from the right, then join them left to right.
  std::string grouped;
  std::size_t end = digits.size();
  std::size_t sizeIndex = 0;
  // Read as unsigned char, so a size byte above 127 never turns negative.
  int size = static_cast<unsigned char>(grouping.sizes[0]);
  std::vector<std::string_view> groups;
  while (end > 0) {
    // CHAR_MAX (or 0 past the first) ends the grouping: the rest is one group.
    const bool noMore = size <= 0 || size == CHAR_MAX;
    const std::size_t length =
        noMore ? end : std::min<std::size_t>(end, static_cast<std::size_t>(size));
    groups.emplace_back(digits.data() + end - length, length);
    end -= length;
    // The last size repeats: with sizes "\3", 1234567 splits into 567, 234 and 1, and prints as
    // 1,234,567.
    if (sizeIndex + 1 < grouping.sizes.size()) {
      size = static_cast<unsigned char>(grouping.sizes[++sizeIndex]);
    }
  }
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (!grouped.empty()) {
      grouped += grouping.separator;
    }
    grouped.append(*it);
  }
  return grouped;
}

std::string GroupedNumber(uint64_t value) {
  return GroupedNumber(value, LocaleDigitGrouping());
}

}  // namespace pelmora
