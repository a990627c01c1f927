/*
 * Pins ParseCLong to atol-like reading: optional C-locale white space and a sign, then digits up
 * to the first non-digit, 0 when there are none, clamped to 32 bits. IsWholeCNumber and
 * SearchTextIsNotANumber apply the same rule to warn about number fields.
 */
#include "logmodel/c_number.h"
#include "logmodel/flag_query.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

TEST(ParseCLong, ReadsLikeAtol) {
  EXPECT_EQ(ParseCLong("4711"), 4711);
  EXPECT_EQ(ParseCLong("-12"), -12);
  EXPECT_EQ(ParseCLong("+5"), 5);
  // Leading white space is skipped, and reading stops at the first non-digit.
  EXPECT_EQ(ParseCLong(" \t\n\v\f\r-7x"), -7);
  EXPECT_EQ(ParseCLong("12abc34"), 12);
  EXPECT_EQ(ParseCLong("007"), 7);
}

TEST(ParseCLong, GivesZeroWithoutDigits) {
  EXPECT_EQ(ParseCLong(""), 0);
  EXPECT_EQ(ParseCLong("   "), 0);
  EXPECT_EQ(ParseCLong("abc"), 0);
  EXPECT_EQ(ParseCLong("-"), 0);
  // A sign must be followed directly by a digit; a second sign counts as no digit.
  EXPECT_EQ(ParseCLong("--5"), 0);
  EXPECT_EQ(ParseCLong("+ 5"), 0);
  EXPECT_EQ(ParseCLong("\x01"
                       "5"),
            0);  // only the C locale's white space is skipped
}

TEST(ParseCLong, SaturatesAtThe32BitLimits) {
  EXPECT_EQ(ParseCLong("2147483647"), INT32_MAX);
  // One past INT32_MAX clamps rather than wrapping, so 2147483648 reads as 2147483647.
  EXPECT_EQ(ParseCLong("2147483648"), INT32_MAX);
  EXPECT_EQ(ParseCLong("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseCLong("-2147483649"), INT32_MIN);
  EXPECT_EQ(ParseCLong(std::string(300, '9')), INT32_MAX);
  EXPECT_EQ(ParseCLong("-" + std::string(300, '9')), INT32_MIN);
  EXPECT_EQ(ParseCLong("00000000000000000000042"), 42);
}

TEST(ParseCLong, NeverReadsPastTheView) {
  const char text[] = "123456";
  EXPECT_EQ(ParseCLong(std::string_view(text, 3)), 123);
  EXPECT_EQ(ParseCLong(std::string_view(text, 0)), 0);
  const char spaces[] = "   9";
  // The digit lies past the view's three bytes, so only blanks are read and the result is 0.
  EXPECT_EQ(ParseCLong(std::string_view(spaces, 3)), 0);
}

TEST(CNumber, WholeNumbersAreTellFromTextsReadInPart) {
  for (const char* whole : {"135", " -1", "+7 ", "\t2147483647", "-2147483648", "007"}) {
    EXPECT_TRUE(IsWholeCNumber(whole)) << whole;
  }
  // Blanks around a whole number are allowed, but any other leftover text, or a value that would
  // clamp, is not.
  for (const char* part : {"1 35", "135abc", "", " ", "-", "+", "abc", "1.5", "0x10", "2147483648",
                           "-2147483649", "99999999999999999999"}) {
    EXPECT_FALSE(IsWholeCNumber(part)) << part;
  }
}

TEST(CNumber, OnlyNumberFieldsWarnAndTheSearchIsUnchanged) {
  const int event = static_cast<int>(SearchField::kEventId);
  EXPECT_TRUE(SearchTextIsNotANumber(event, "1 35"));
  // The warning changes nothing: the query still searches for the leading 1.
  EXPECT_EQ(MakeFlagQuery(event, "1 35").number, 1);
  EXPECT_TRUE(SearchTextIsNotANumber(static_cast<int>(SearchField::kThreadId), "135abc"));
  EXPECT_TRUE(SearchTextIsNotANumber(static_cast<int>(SearchField::kObjectId), ""));
  // Only the text before the NUL is judged.
  EXPECT_FALSE(SearchTextIsNotANumber(event, std::string_view("135\0junk", 8)));
  EXPECT_FALSE(SearchTextIsNotANumber(event, "135"));
  EXPECT_FALSE(SearchTextIsNotANumber(static_cast<int>(SearchField::kDescription), "1 35"));
  EXPECT_FALSE(SearchTextIsNotANumber(static_cast<int>(SearchField::kAllEntries), "x"));
}

}  // namespace
}  // namespace pelmora
