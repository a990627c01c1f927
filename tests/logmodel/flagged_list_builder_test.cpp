#include "logmodel/flagged_list_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;

// Batches as a search hands them over: ascending, many per group, groups skipped, sometimes
// crossing into the next group, and now and then one out of order (the slow path).
TEST(FlaggedListBuilder, BatchesGiveTheSetUnionWithRightPositions) {
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    FlaggedListBuilder builder;
    std::set<uint32_t> expected;
    uint32_t next = static_cast<uint32_t>(random() % 100'000);
    for (int batch = 0; batch < 300; ++batch) {
      Indices indices;
      const bool outOfOrder = random() % 25 == 0;
      uint32_t at = outOfOrder ? static_cast<uint32_t>(random() % (next + 1)) : next;
      const uint32_t dense = random() % 4 == 0 ? 1 : 1 + random() % 300;
      for (int i = static_cast<int>(random() % 60); i > 0; --i) {
        indices.push_back(at);
        at += dense;
      }
      if (!outOfOrder) {
        next = at + static_cast<uint32_t>(random() % (random() % 10 == 0 ? 200'000 : 2'000));
      }
      expected.insert(indices.begin(), indices.end());
      builder.Append(indices);
    }
    const FlaggedList list = builder.Finish();
    ASSERT_EQ(list.Indices(), Indices(expected.begin(), expected.end()));
    uint32_t position = 0;
    for (const uint32_t index : expected) {
      if (position % 53 == 0) {
        EXPECT_EQ(list.At(position), index);
        EXPECT_EQ(list.Rank(index), position);
      }
      ++position;
    }
  }
}

TEST(FlaggedListBuilder, EdgesOfTheIndexRangeAndAnEmptyStart) {
  FlaggedListBuilder builder;
  builder.Append({});
  EXPECT_TRUE(builder.Finish().Empty());
  builder.Append({0, 1});
  builder.Append({65535, 65536});  // the last of one group and the first of the next
  builder.Append({UINT32_MAX - 1, UINT32_MAX});
  builder.Append({1, 65536, 70000});  // two already there: united, not repeated
  EXPECT_EQ(builder.Finish().Indices(),
            (Indices{0, 1, 65535, 65536, 70000, UINT32_MAX - 1, UINT32_MAX}));
  EXPECT_TRUE(builder.Finish().Empty());  // Finish leaves the builder empty for another list
}

}  // namespace
}  // namespace pelmora
