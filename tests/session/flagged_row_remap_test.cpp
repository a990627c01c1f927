#include "session/flagged_row_remap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "logmodel/flagged_list.h"

namespace pelmora {
namespace {

using Ranges = std::vector<RowRange>;

TEST(FlaggedRowRemap, RowsMoveByTheRecordsAddedBelowThem) {
  FlaggedList flags;
  flags.Merge(std::vector<uint32_t>{10, 20, 30, 40});
  FlaggedList merged = flags;
  merged.Merge(std::vector<uint32_t>{5, 25, 26, 50});
  const FlaggedRowRemap remap(flags, merged);
  EXPECT_EQ(remap.Row(-1), -1);
  EXPECT_EQ(remap.Row(0), 1);  // record 10 after 5
  EXPECT_EQ(remap.Row(2), 5);  // record 30 after 5, 25, 26
  // Rows 1..2 (records 20, 30) are split by 25 and 26; rows 3 (40) follows 30.
  EXPECT_EQ(remap.Ranges({{1, 3}}), (Ranges{{2, 2}, {5, 6}}));
  EXPECT_EQ(remap.Ranges({{0, 0}, {3, 3}}), (Ranges{{1, 1}, {6, 6}}));
  // Rows without a record keep none.
  EXPECT_EQ(remap.Ranges({{3, 9}}), (Ranges{{6, 6}}));
}

// Against the plain rule on random lists: the records selected before are exactly the records
// selected after.
TEST(FlaggedRowRemap, KeepsExactlyTheSelectedRecords) {
  std::mt19937 random(77);
  for (int round = 0; round < 300; ++round) {
    std::set<uint32_t> before;
    std::set<uint32_t> found;
    for (int i = 0; i < 40; ++i) {
      before.insert(random() % 120);
      found.insert(random() % 120);
    }
    FlaggedList flags;
    flags.Merge(std::vector<uint32_t>(before.begin(), before.end()));
    FlaggedList mergedList = flags;
    mergedList.Merge(std::vector<uint32_t>(found.begin(), found.end()));
    RowSelection selection;
    for (int i = 0; i < 4; ++i) {
      selection.Add(random() % (flags.Count() + 3), random() % (flags.Count() + 3));
    }
    std::set<uint32_t> selectedRecords;
    for (int64_t row = selection.NextAfter(-1); row >= 0; row = selection.NextAfter(row)) {
      if (row < flags.Count()) {
        selectedRecords.insert(flags.At(static_cast<uint32_t>(row)));
      }
    }
    const FlaggedRowRemap remap(flags, mergedList);
    RowSelection after;
    after.Assign(remap.Ranges(selection.Ranges()));
    std::set<uint32_t> all = before;
    all.insert(found.begin(), found.end());
    const std::vector<uint32_t> merged(all.begin(), all.end());
    std::set<uint32_t> afterRecords;
    for (int64_t row = after.NextAfter(-1); row >= 0; row = after.NextAfter(row)) {
      ASSERT_LT(row, static_cast<int64_t>(merged.size()));
      afterRecords.insert(merged[static_cast<std::size_t>(row)]);
    }
    EXPECT_EQ(afterRecords, selectedRecords);
  }
}

// Every record of a large log flagged around a few flags: the rows between two old flags move
// apart by whole groups of the set, and the selection still names the same records.
TEST(FlaggedRowRemap, FollowsTheRecordsWhenEveryRecordIsAdded) {
  constexpr uint32_t kRecords = 5'000'000;
  FlaggedList flags;
  flags.Merge(std::vector<uint32_t>{3, 70'000, 70'001, 4'999'999});
  FlaggedList merged = flags;
  merged.AddRange(0, kRecords);
  const FlaggedRowRemap remap(flags, merged);
  EXPECT_EQ(remap.Row(0), 3);
  EXPECT_EQ(remap.Row(3), 4'999'999);
  EXPECT_EQ(remap.Row(4), 4);  // a row past the flags keeps its number
  // Rows 1 and 2 stay next to each other; rows 0 and 3 do not.
  EXPECT_EQ(remap.Ranges({{0, 3}}), (Ranges{{3, 3}, {70'000, 70'001}, {4'999'999, 4'999'999}}));
}

}  // namespace
}  // namespace pelmora
