/*
 * Tests GroupedNumber, which writes a number with the thousands separator and group sizes of a
 * DigitGrouping or of the current numeric locale. Group sizes follow the C locale's grouping
 * string: each byte is a group size counted from the right, the last one repeating.
 */
#include "session/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace pelmora {
namespace {

TEST(GroupedNumber, GroupsAsTheLocaleSays) {
  const DigitGrouping english{",", "\3"};
  EXPECT_EQ(GroupedNumber(0, english), "0");
  EXPECT_EQ(GroupedNumber(999, english), "999");
  EXPECT_EQ(GroupedNumber(1204, english), "1,204");
  EXPECT_EQ(GroupedNumber(344148020, english), "344,148,020");
  EXPECT_EQ(GroupedNumber(UINT64_MAX, english), "18,446,744,073,709,551,615");

  const DigitGrouping indian{",", "\3\2"};
  // The first group has 3 digits and the repeated last size gives groups of 2 after it.
  EXPECT_EQ(GroupedNumber(344148020, indian), "34,41,48,020");
  const DigitGrouping once{"'", "\3\177"};  // CHAR_MAX: no grouping past the first group
  EXPECT_EQ(GroupedNumber(344148020, once), "344148'020");
  EXPECT_EQ(GroupedNumber(1234567, {"\u202f", "\3"}), "1\u202f234\u202f567");
}

TEST(GroupedNumber, NoGroupingInTheCLocale) {
  // An empty grouping string means no groups, whatever the separator.
  EXPECT_EQ(GroupedNumber(344148020, {}), "344148020");
  EXPECT_EQ(GroupedNumber(344148020, {",", ""}), "344148020");
}

TEST(GroupedNumber, ReadsTheCurrentLocale) {
  // setlocale changes the whole process, so the previous numeric locale is restored at the end.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(GroupedNumber(1204), "1204");
  // The Turkish check runs only where the system has that locale installed.
  if (std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") != nullptr ||
      std::setlocale(LC_NUMERIC, "tr_TR.utf8") != nullptr) {
    EXPECT_EQ(GroupedNumber(344148020), "344.148.020");
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
}  // namespace pelmora
