#include "logmodel/value_tally.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pelmora {
namespace {

using Rows = std::vector<std::pair<std::string, uint64_t>>;

TEST(ValueTally, ExactCountsOrderedByCountThenValue) {
  ValueTally tally;
  for (const char* value : {"b", "a", "c", "b", "a", "b", ""}) {
    tally.Add(value);
  }
  EXPECT_EQ(tally.MostFrequent(), (Rows{{"b", 3}, {"a", 2}, {"", 1}, {"c", 1}}));
  EXPECT_EQ(tally.MostFrequent(2), (Rows{{"b", 3}, {"a", 2}}));
  EXPECT_EQ(tally.InValueOrder(), (Rows{{"", 1}, {"a", 2}, {"b", 3}, {"c", 1}}));
  EXPECT_EQ(tally.Total(), 7u);
  EXPECT_FALSE(tally.Approximate());
}

// Past its exact size a tally keeps every value whose count beats the bound it states, each low
// by at most that bound, and its memory stays within one and a half times the exact size.
TEST(ValueTally, BeyondTheExactSizeFrequentValuesSurviveWithinTheStatedBound) {
  ValueTally tally(100);
  std::map<std::string, uint64_t> truth;
  for (int round = 0; round < 50; ++round) {
    for (int heavy = 0; heavy < 5; ++heavy) {
      const std::string value = "heavy" + std::to_string(heavy);
      tally.Add(value, 10);
      truth[value] += 10;
    }
    for (int rare = 0; rare < 40; ++rare) {
      const std::string value = "rare" + std::to_string(round * 40 + rare);
      tally.Add(value);
      ++truth[value];
    }
    EXPECT_LT(tally.Size(), 150u);
  }
  ASSERT_TRUE(tally.Approximate());
  EXPECT_EQ(tally.Total(), 50u * (5 * 10 + 40));
  const uint64_t bound = tally.MaxUndercount();
  EXPECT_LT(bound, 500u);
  std::map<std::string, uint64_t> kept;
  for (const auto& [value, count] : tally.MostFrequent()) {
    kept[value] = count;
    EXPECT_LE(count, truth[value]) << value;
    EXPECT_GE(count + bound, truth[value]) << value;
  }
  for (const auto& [value, count] : truth) {
    if (count > bound) {
      EXPECT_TRUE(kept.count(value)) << value;
    }
  }
  EXPECT_EQ(tally.MostFrequent(1).front().first.substr(0, 5), "heavy");
}

TEST(ValueTally, MergeAddsCountsTotalsAndBounds) {
  ValueTally first;
  ValueTally second(2);
  first.Add("x", 2);
  second.Add("x");
  second.Add("y");
  second.Add("z");  // the third value of a tally of two exact values: pruned
  first.Merge(second);
  EXPECT_EQ(first.Total(), 5u);
  EXPECT_EQ(first.MaxUndercount(), second.MaxUndercount());
  EXPECT_TRUE(first.Approximate());
  EXPECT_EQ(first.MostFrequent(1), (Rows{{"x", 2}}));
}

}  // namespace
}  // namespace pelmora
