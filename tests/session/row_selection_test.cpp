/*
 * Checks RowSelection, which holds selected rows as inclusive ranges kept sorted, disjoint and
 * never adjacent. Add, Remove, Toggle and Assign change the ranges, and Ranges, Contains, RowCount
 * and NextAfter read them back. Walk and WellFormed restate those readings independently, and the
 * random test compares every result with a plain std::set of rows after each step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "session/row_selection.h"

namespace pelmora {
namespace {

using Ranges = std::vector<RowRange>;

// The selection's rows, walked through NextAfter from the start.
std::vector<uint32_t> Walk(const RowSelection& selection) {
  // NextAfter takes and returns a signed 64-bit value, so -1 asks for the first row and a negative
  // result ends the walk.
  std::vector<uint32_t> rows;
  for (int64_t row = selection.NextAfter(-1); row >= 0; row = selection.NextAfter(row)) {
    rows.push_back(static_cast<uint32_t>(row));
  }
  return rows;
}

// The ranges must be sorted, disjoint and never adjacent (adjacent ones are merged).
bool WellFormed(const Ranges& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) {
      return false;
    }
    // The sum is widened to 64 bits so a range ending at UINT32_MAX does not wrap to 0; for {10,
    // 12} followed by {13, 15}, 12 + 1 >= 13 marks them as adjacent.
    if (i > 0 && uint64_t{ranges[i - 1].last} + 1 >= ranges[i].first) {
      return false;
    }
  }
  return true;
}

TEST(RowSelection, AddMergesOverlappingAndAdjacentRanges) {
  RowSelection s;
  s.Add(10, 12);
  s.Add(20, 22);
  EXPECT_EQ(s.Ranges(), (Ranges{{10, 12}, {20, 22}}));
  s.Add(13, 13);  // touches the first range: merged, not a new entry
  EXPECT_EQ(s.Ranges(), (Ranges{{10, 13}, {20, 22}}));
  s.Add(19, 19);  // touches the second from below
  EXPECT_EQ(s.Ranges(), (Ranges{{10, 13}, {19, 22}}));
  s.Add(16, 5);  // reversed bounds, overlaps the first
  EXPECT_EQ(s.Ranges(), (Ranges{{5, 16}, {19, 22}}));
  s.Add(17, 18);  // bridges the gap: one range
  EXPECT_EQ(s.Ranges(), (Ranges{{5, 22}}));
  s.Add(0, 100);  // swallows everything
  EXPECT_EQ(s.Ranges(), (Ranges{{0, 100}}));
  // Rows are inclusive, so 0..100 counts 101.
  EXPECT_EQ(s.RowCount(), uint64_t{101});
}

TEST(RowSelection, AddSpanningSeveralRangesKeepsOthers) {
  RowSelection s;
  for (uint32_t r : {1u, 5u, 9u, 13u, 17u}) {
    s.Add(r, r);
  }
  // 6..12 swallows row 9 and joins 5 and 13 because they touch it, while 1 and 17 stay apart.
  s.Add(6, 12);
  EXPECT_EQ(s.Ranges(), (Ranges{{1, 1}, {5, 13}, {17, 17}}));
}

TEST(RowSelection, RemoveSplitsAndTrims) {
  RowSelection s;
  s.Add(0, 9);
  s.Remove(4, 5);  // split in two
  EXPECT_EQ(s.Ranges(), (Ranges{{0, 3}, {6, 9}}));
  s.Remove(0, 0);  // trim the front
  EXPECT_EQ(s.Ranges(), (Ranges{{1, 3}, {6, 9}}));
  s.Remove(9, 20);  // trim the back, beyond the end
  EXPECT_EQ(s.Ranges(), (Ranges{{1, 3}, {6, 8}}));
  s.Remove(3, 6);  // trims both ranges at once
  EXPECT_EQ(s.Ranges(), (Ranges{{1, 2}, {7, 8}}));
  s.Remove(4, 5);  // nothing there
  EXPECT_EQ(s.Ranges(), (Ranges{{1, 2}, {7, 8}}));
  s.Remove(0, 100);
  EXPECT_TRUE(s.Empty());
}

TEST(RowSelection, ToggleSplitsAndRejoins) {
  RowSelection s;
  s.Add(3, 7);
  s.Toggle(5);
  EXPECT_EQ(s.Ranges(), (Ranges{{3, 4}, {6, 7}}));
  EXPECT_FALSE(s.Contains(5));
  s.Toggle(5);
  EXPECT_EQ(s.Ranges(), (Ranges{{3, 7}}));
  s.Toggle(3);
  s.Toggle(7);
  EXPECT_EQ(s.Ranges(), (Ranges{{4, 6}}));
}

TEST(RowSelection, ExtremesOfTheRowRange) {
  RowSelection s;
  s.Add(UINT32_MAX, UINT32_MAX);
  s.Add(0, 0);
  EXPECT_EQ(s.Ranges(), (Ranges{{0, 0}, {UINT32_MAX, UINT32_MAX}}));
  s.Add(UINT32_MAX - 1, UINT32_MAX - 1);  // adjacent to the very last row
  EXPECT_EQ(s.Ranges(), (Ranges{{0, 0}, {UINT32_MAX - 1, UINT32_MAX}}));
  EXPECT_EQ(s.NextAfter(0), int64_t{UINT32_MAX - 1});
  EXPECT_EQ(s.NextAfter(UINT32_MAX - 1), int64_t{UINT32_MAX});
  EXPECT_EQ(s.NextAfter(UINT32_MAX), int64_t{-1});
  s.Assign(0, UINT32_MAX);
  // The whole row range holds 2^32 rows, one more than uint32 can count, which is why RowCount is
  // 64-bit.
  EXPECT_EQ(s.RowCount(), uint64_t{UINT32_MAX} + 1);
  s.Remove(1, UINT32_MAX - 1);
  EXPECT_EQ(s.Ranges(), (Ranges{{0, 0}, {UINT32_MAX, UINT32_MAX}}));
}

TEST(RowSelection, NextAfterWalksAscendingWhateverTheInsertionOrder) {
  RowSelection s;
  s.Add(40, 42);
  s.Add(7, 7);
  s.Add(2, 3);
  // Toggling 41 splits 40..42, so the walk skips it.
  s.Toggle(41);
  EXPECT_EQ(Walk(s), (std::vector<uint32_t>{2, 3, 7, 40, 42}));
  EXPECT_EQ(s.NextAfter(-5), int64_t{2});  // any start before the first row
  EXPECT_EQ(s.NextAfter(4), int64_t{7});
  EXPECT_EQ(s.NextAfter(40), int64_t{42});
  EXPECT_EQ(RowSelection{}.NextAfter(-1), int64_t{-1});
}

TEST(RowSelection, RandomOperationsMatchARowSet) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    RowSelection s;
    std::set<uint32_t> expected;
    for (int step = 0; step < 60; ++step) {
      // Rows stay below 64 so that random ranges often overlap, touch and split one another.
      const uint32_t a = random() % 64;
      const uint32_t b = random() % 64;
      const uint32_t lo = std::min(a, b);
      const uint32_t hi = std::max(a, b);
      switch (random() % 4) {
        case 0:
          s.Add(a, b);
          for (uint32_t r = lo; r <= hi; ++r)
            expected.insert(r);
          break;
        case 1:
          s.Remove(a, b);
          for (uint32_t r = lo; r <= hi; ++r)
            expected.erase(r);
          break;
        case 2:
          s.Toggle(a);
          if (!expected.erase(a))
            expected.insert(a);
          break;
        default:
          // Assign replaces everything, so it runs on only about one step in 32 to let the
          // selection build up between resets.
          if (random() % 8 == 0) {
            s.Assign(a, b);
            expected.clear();
            for (uint32_t r = lo; r <= hi; ++r)
              expected.insert(r);
          }
          break;
      }
      EXPECT_TRUE(WellFormed(s.Ranges()));
      EXPECT_EQ(Walk(s), std::vector<uint32_t>(expected.begin(), expected.end()));
      EXPECT_EQ(s.RowCount(), uint64_t{expected.size()});
      // Probes go up to 65, past any row that can be added, so Contains is also checked where
      // nothing was ever selected.
      const uint32_t probe = random() % 66;
      EXPECT_EQ(s.Contains(probe), expected.count(probe) == 1);
    }
  }
}

}  // namespace
}  // namespace pelmora
