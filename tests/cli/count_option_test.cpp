/*
 * Tests ParseCount: plain decimal digits, leading zeros allowed, up to UINT64_MAX. Anything else,
 * one past the limit included, gives nothing, where ParseNonNegativeDecimal would saturate.
 */
#include "tools/count_option.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(CountOption, PlainDigitsUpToTheSixtyFourBitLimit) {
  EXPECT_EQ(ParseCount("0"), 0u);
  EXPECT_EQ(ParseCount("007"), 7u);
  EXPECT_EQ(ParseCount("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseCount("18446744073709551616"), std::nullopt);  // one past: refused, not wrapped
  EXPECT_EQ(ParseCount("99999999999999999999"), std::nullopt);
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "1e3", "0x10", "١"}) {
    EXPECT_EQ(ParseCount(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace pelmora
