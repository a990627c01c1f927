#include "logmodel/flagged_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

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

// Every query of the set against a plain sorted vector, over lists whose groups take each of
// the three forms: sparse (arrays), dense (bitmaps) and long runs.
TEST(FlaggedList, AtRankAndContainsAgreeWithASortedVector) {
  std::mt19937 random(77);
  FlaggedList list;
  std::set<uint32_t> expected;
  const auto add = [&](const Indices& fresh) {
    list.Merge(fresh);
    expected.insert(fresh.begin(), fresh.end());
  };
  Indices sparse;
  for (uint32_t i = 0; i < 3000; ++i) {
    sparse.push_back(i * 97 + 5);  // group 0..4, arrays
  }
  add(sparse);
  Indices dense;
  for (uint32_t i = 0; i < 65536; ++i) {
    if (random() % 3 != 0) {
      dense.push_back((7u << 16) + i);  // group 7, a bitmap
    }
  }
  add(dense);
  list.AddRange((9u << 16) + 100, (12u << 16) + 5);  // a run across four groups
  for (uint32_t i = (9u << 16) + 100; i < (12u << 16) + 5; ++i) {
    expected.insert(i);
  }
  add({UINT32_MAX - 1, UINT32_MAX});

  const Indices all(expected.begin(), expected.end());
  ASSERT_EQ(list.Count(), all.size());
  ASSERT_EQ(list.Indices(), all);
  for (int probe = 0; probe < 20000; ++probe) {
    const uint32_t position = static_cast<uint32_t>(random() % all.size());
    ASSERT_EQ(list.At(position), all[position]) << position;
    ASSERT_EQ(list.Rank(all[position]), position) << all[position];
    const uint32_t record = static_cast<uint32_t>(random() % (13u << 16));
    const auto at = std::lower_bound(all.begin(), all.end(), record);
    ASSERT_EQ(list.Rank(record), static_cast<uint32_t>(at - all.begin())) << record;
    ASSERT_EQ(list.Contains(record), at != all.end() && *at == record) << record;
  }
  EXPECT_EQ(list.Rank(0), 0u);
  EXPECT_EQ(list.Rank(UINT32_MAX), all.size() - 1);
  EXPECT_EQ(list.At(list.Count() - 1), UINT32_MAX);
}

TEST(FlaggedList, CostsAtMostAboutABitPerRecordAndLittleForRuns) {
  // Every other record of 2^22: the worst case for runs and arrays alike.
  FlaggedList alternate;
  Indices every2nd;
  for (uint32_t i = 0; i < (1u << 22); i += 2) {
    every2nd.push_back(i);
  }
  alternate.Merge(every2nd);
  EXPECT_EQ(alternate.Count(), 1u << 21);
  EXPECT_LE(alternate.MemoryBytes(), (1u << 22) / 8 + 64 * 1024);

  // Every record of 344 M: one run per group of 65,536.
  FlaggedList all;
  all.AddRange(0, 344'148'020);
  EXPECT_EQ(all.Count(), 344'148'020u);
  EXPECT_LT(all.MemoryBytes(), 2u * 1024 * 1024);
  EXPECT_EQ(all.At(344'148'019), 344'148'019u);
  EXPECT_EQ(all.Rank(300'000'000), 300'000'000u);
  // Flagging them all again changes nothing.
  all.AddRange(0, 344'148'020);
  EXPECT_EQ(all.Count(), 344'148'020u);
}

TEST(FlaggedList, MergingListsIsTheSetUnion) {
  FlaggedList a;
  FlaggedList b;
  a.Merge({1, 2, 3, 70000, 70001});
  b.Merge({3, 4, 70001, 1u << 20});
  b.AddRange(200, 300);
  a.MergeList(b);
  Indices expected = {1, 2, 3, 4};
  for (uint32_t i = 200; i < 300; ++i) {
    expected.push_back(i);
  }
  expected.insert(expected.end(), {70000, 70001, 1u << 20});
  EXPECT_EQ(a.Indices(), expected);
  FlaggedList empty;
  empty.MergeList(a);
  EXPECT_EQ(empty.Indices(), expected);
  a.MergeList(FlaggedList{});
  EXPECT_EQ(a.Count(), expected.size());
}

// Taking the other list's groups must give the union that copying them gives, with positions
// (At, Rank) that count the moved groups, and leave the other list empty.
TEST(FlaggedList, MergingAMovedListEqualsMergingACopy) {
  std::mt19937 random(11);
  for (int round = 0; round < 50; ++round) {
    FlaggedList mine;
    FlaggedList theirs;
    for (FlaggedList* list : {&mine, &theirs}) {
      Indices some;
      const uint32_t span = round % 2 ? 300'000 : 70'000;
      for (int i = static_cast<int>(random() % 400); i > 0; --i) {
        some.push_back(static_cast<uint32_t>(random() % span));
      }
      list->Merge(some);
      if (random() % 3 == 0) {
        const uint32_t first = static_cast<uint32_t>(random() % span);
        list->AddRange(first, first + random() % 5000);
      }
    }
    FlaggedList copied = mine;
    copied.MergeList(theirs);
    mine.MergeList(std::move(theirs));
    EXPECT_TRUE(theirs.Empty());  // NOLINT(bugprone-use-after-move): it is defined to be empty
    ASSERT_EQ(mine.Indices(), copied.Indices());
    for (uint32_t position = 0; position < mine.Count(); position += 37) {
      EXPECT_EQ(mine.Rank(mine.At(position)), position);
    }
  }
}

// Merging what is already there (a second "All Entries", the same search again) gives the same
// set at the same cost: no room kept for groups or runs the union did not need.
TEST(FlaggedList, MergingWhatIsThereCostsNoMore) {
  FlaggedList all;
  all.AddRange(0, 20'000'000);
  FlaggedList scattered;
  Indices some;
  for (uint32_t i = 0; i < 3'000'000; i += 7) {
    some.push_back(i);
  }
  scattered.Merge(some);
  for (FlaggedList* list : {&all, &scattered}) {
    const std::size_t before = list->MemoryBytes();
    const uint32_t count = list->Count();
    const FlaggedList same = *list;
    list->MergeList(same);
    EXPECT_EQ(list->Count(), count);
    EXPECT_LE(list->MemoryBytes(), before);
  }
  all.MergeList(scattered);
  EXPECT_EQ(all.Count(), 20'000'000u);
}

TEST(FlaggedList, DropFromKeepsOnlyTheFlagsBelowTheCut) {
  FlaggedList list;
  list.Merge(std::vector<uint32_t>{2, 5, 9, 40});
  list.DropFrom(9);
  EXPECT_EQ(list.Indices(), (std::vector<uint32_t>{2, 5}));
  list.DropFrom(100);  // past every flag: nothing goes
  EXPECT_EQ(list.Indices(), (std::vector<uint32_t>{2, 5}));
  list.DropFrom(0);
  EXPECT_TRUE(list.Empty());

  // A cut inside a run that spans groups, and one inside a bitmap group.
  FlaggedList runs;
  runs.AddRange(1000, (3u << 16) + 7);
  runs.DropFrom((1u << 16) + 5);
  EXPECT_EQ(runs.Count(), (1u << 16) + 5 - 1000);
  EXPECT_EQ(runs.At(runs.Count() - 1), (1u << 16) + 4);
  EXPECT_FALSE(runs.Contains((1u << 16) + 5));
  FlaggedList dense;
  std::vector<uint32_t> everyThird;
  for (uint32_t i = 0; i < (2u << 16); i += 3) {
    everyThird.push_back(i);
  }
  dense.Merge(everyThird);
  dense.DropFrom(70000);
  EXPECT_EQ(dense.Count(), (70000 + 2) / 3);
  EXPECT_EQ(dense.Rank(70000), dense.Count());
}

}  // namespace
}  // namespace pelmora
