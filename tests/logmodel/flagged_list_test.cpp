#include "logmodel/flagged_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;

TEST(FlaggedList, MergeKeepsTheAscendingUnionWithSharedIndicesOnce) {
  FlaggedList list;
  list.Merge({5, 9});
  list.Merge({3, 5, 7});
  EXPECT_EQ(list.Indices(), (Indices{3, 5, 7, 9}));
}

TEST(FlaggedList, MergeIntoEmptyAppendAndNothingNew) {
  FlaggedList list;
  EXPECT_TRUE(list.Empty());
  list.Merge({});
  EXPECT_TRUE(list.Empty());
  list.Merge({1, 2});
  list.Merge({10, 11});  // wholly after the list
  list.Merge({0});       // wholly before it
  list.Merge({});
  EXPECT_EQ(list.Indices(), (Indices{0, 1, 2, 10, 11}));
  list.Merge({0, 1, 2, 10, 11});  // every index already there
  EXPECT_EQ(list.Count(), 5u);
  EXPECT_EQ(list.At(3), 10u);
}

TEST(FlaggedList, MergeHandlesTheExtremeIndices) {
  FlaggedList list;
  list.Merge({0, UINT32_MAX});
  list.Merge({1, UINT32_MAX - 1, UINT32_MAX});
  EXPECT_EQ(list.Indices(), (Indices{0, 1, UINT32_MAX - 1, UINT32_MAX}));
  EXPECT_TRUE(list.Contains(UINT32_MAX));
  EXPECT_FALSE(list.Contains(2));
}

TEST(FlaggedList, UnsortedInputStillLeavesAnAscendingUniqueList) {
  FlaggedList list;
  list.Merge({4, 8});
  list.Merge({9, 2, 8, 2});
  EXPECT_EQ(list.Indices(), (Indices{2, 4, 8, 9}));
}

TEST(FlaggedList, MergingATemporaryGivesTheSameUnion) {
  FlaggedList list;
  list.Merge(Indices{5, 9});
  list.Merge(Indices{3, 5, 7});
  list.Merge(Indices{9, 1});  // not ascending: sorted first
  EXPECT_EQ(list.Indices(), (Indices{1, 3, 5, 7, 9}));
}

TEST(FlaggedList, ContainsAndClear) {
  FlaggedList list;
  list.Merge({4, 10, 25});
  EXPECT_TRUE(list.Contains(4));
  EXPECT_TRUE(list.Contains(25));
  EXPECT_FALSE(list.Contains(5));
  EXPECT_FALSE(list.Contains(26));
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.Contains(4));
}

TEST(FlaggedList, RandomMergesEqualASetUnion) {
  std::mt19937 random(1234);
  FlaggedList list;
  std::set<uint32_t> expected;
  for (int round = 0; round < 200; ++round) {
    std::set<uint32_t> fresh;
    const int size = static_cast<int>(random() % 50);
    const uint32_t span = round % 2 ? 100 : 100000;
    for (int k = 0; k < size; ++k) {
      fresh.insert(static_cast<uint32_t>(random() % span));
    }
    list.Merge(Indices(fresh.begin(), fresh.end()));
    expected.insert(fresh.begin(), fresh.end());
    ASSERT_EQ(list.Indices(), Indices(expected.begin(), expected.end())) << "round " << round;
  }
  for (uint32_t probe = 0; probe < 200; ++probe) {
    EXPECT_EQ(list.Contains(probe), expected.count(probe) == 1) << probe;
  }
}

TEST(FlaggedListTest, DropFromKeepsOnlyTheFlagsBelowTheCut) {
  FlaggedList list;
  list.Merge(std::vector<uint32_t>{2, 5, 9, 40});
  list.DropFrom(9);
  EXPECT_EQ(list.Indices(), (std::vector<uint32_t>{2, 5}));
  list.DropFrom(100);  // past every flag: nothing goes
  EXPECT_EQ(list.Indices(), (std::vector<uint32_t>{2, 5}));
  list.DropFrom(0);
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace pelmora
