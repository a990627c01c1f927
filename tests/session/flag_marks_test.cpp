/*
 * Tests FlagMarkRuns, which maps flagged record indices onto a column of pixel rows and returns
 * runs of marked pixel rows. It also tests FirstFlaggedAtOrAfter, the position of the first flag
 * at or past a record. MarksByEveryRow gives a reference answer by scanning every record of every
 * pixel row. Fixed cases and a seeded random sweep compare against it, and a ten-million-flag case
 * is checked against worked numbers.
 */
#include "session/flag_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "logmodel/flagged_list.h"
#include "session/flag_rank.h"

namespace pelmora {
namespace {

FlaggedList Flags(std::vector<uint32_t> indices) {
  FlaggedList flags;
  flags.Merge(std::move(indices));
  return flags;
}

// The same marks worked out record by record, the slow way the real one must agree with.
std::vector<MarkRun> MarksByEveryRow(const FlaggedList& flags, uint32_t rows, int pixels) {
  // One mark per pixel row, set when any record it covers is flagged.
  std::vector<bool> marked(static_cast<std::size_t>(pixels), false);
  for (int y = 0; y < pixels; ++y) {
    // Pixel row y covers records from y*rows/pixels up to (y+1)*rows/pixels, worked in 64 bits so
    // the product cannot wrap.
    uint64_t first = uint64_t{static_cast<uint32_t>(y)} * rows / pixels;
    uint64_t end = uint64_t{static_cast<uint32_t>(y) + 1} * rows / pixels;
    // With more pixels than rows the range can be empty, so it widens to one record. For 4 rows on
    // 10 pixels, y=3 gives first 1 and end 1, widened to cover record 1.
    end = std::max(end, first + 1);
    for (uint64_t row = first; row < end && row < rows; ++row) {
      if (flags.Contains(static_cast<uint32_t>(row))) {
        marked[static_cast<std::size_t>(y)] = true;
      }
    }
  }
  std::vector<MarkRun> runs;
  for (int y = 0; y < pixels; ++y) {
    if (!marked[static_cast<std::size_t>(y)]) {
      continue;
    }
    // A marked pixel row joins the last run when that run ends exactly at y; otherwise it starts a
    // new run.
    if (!runs.empty() && runs.back().first + runs.back().count == y) {
      ++runs.back().count;
    } else {
      runs.push_back({y, 1});
    }
  }
  return runs;
}

TEST(FlagRank, CountsTheFlagsBefore) {
  const FlaggedList flags = Flags({4, 10, 25});
  // The result is a position in the flag list: with flags 4, 10 and 25, record 5 gives 1 (flag 10)
  // and record 26 gives 3, the count of flags.
  EXPECT_EQ(FirstFlaggedAtOrAfter(flags, 0), 0u);
  EXPECT_EQ(FirstFlaggedAtOrAfter(flags, 4), 0u);
  EXPECT_EQ(FirstFlaggedAtOrAfter(flags, 5), 1u);
  EXPECT_EQ(FirstFlaggedAtOrAfter(flags, 25), 2u);
  EXPECT_EQ(FirstFlaggedAtOrAfter(flags, 26), 3u);
  EXPECT_EQ(FirstFlaggedAtOrAfter(FlaggedList(), 7), 0u);
}

TEST(FlagMarks, NothingWithoutFlagsRowsOrPixels) {
  // No flags, zero rows or zero pixels each give no runs.
  EXPECT_TRUE(FlagMarkRuns(FlaggedList(), 100, 50).empty());
  EXPECT_TRUE(FlagMarkRuns(Flags({1}), 0, 50).empty());
  EXPECT_TRUE(FlagMarkRuns(Flags({1}), 100, 0).empty());
  EXPECT_TRUE(FlagMarkRuns(Flags({100, 200}), 100, 50).empty());  // flags past the rows
}

TEST(FlagMarks, ManyRowsPerPixel) {
  // 1000 rows on 100 pixel rows: ten rows each.
  EXPECT_EQ(FlagMarkRuns(Flags({0}), 1000, 100), (std::vector<MarkRun>{{0, 1}}));
  // Records 9 and 10 fall in pixel rows 0 and 1, which join into one run of two.
  EXPECT_EQ(FlagMarkRuns(Flags({9, 10}), 1000, 100), (std::vector<MarkRun>{{0, 2}}));
  // Records 5, 6 and 7 share pixel row 0 and give one mark, and 999 lands in the last pixel row,
  // 99.
  EXPECT_EQ(FlagMarkRuns(Flags({5, 6, 7, 500, 999}), 1000, 100),
            (std::vector<MarkRun>{{0, 1}, {50, 1}, {99, 1}}));
}

TEST(FlagMarks, FewRowsStretchOverSeveralPixels) {
  // 4 rows on 10 pixel rows: row 1 is stood for by pixel rows 3 and 4 (first rows 0,0,0,1,1,...).
  EXPECT_EQ(FlagMarkRuns(Flags({1}), 4, 10), MarksByEveryRow(Flags({1}), 4, 10));
  EXPECT_EQ(FlagMarkRuns(Flags({0, 3}), 4, 10), MarksByEveryRow(Flags({0, 3}), 4, 10));
}

TEST(FlagMarks, AgreesWithTheRowByRowCount) {
  // A fixed seed and a linear congruential step make the 200 rounds repeat exactly; the shift
  // drops the weakest low bits.
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 200; ++round) {
    const uint32_t rows = 1 + next() % 5000;
    const int pixels = 1 + static_cast<int>(next() % 700);
    std::vector<uint32_t> indices;
    const uint32_t wanted = next() % 60;
    for (uint32_t i = 0; i < wanted; ++i) {
      // Indices reach rows+9, so some flags lie past the last row and must add no mark.
      indices.push_back(next() % (rows + 10));
    }
    // The indices are sorted and made unique before Merge, as every other caller here passes them.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const FlaggedList flags = Flags(indices);
    ASSERT_EQ(FlagMarkRuns(flags, rows, pixels), MarksByEveryRow(flags, rows, pixels))
        << "rows " << rows << ", pixels " << pixels << ", flags " << indices.size();
  }
}

TEST(FlagMarks, HugeLogWithEveryRecordFlaggedIsOneRun) {
  // Ten million flags in a row over 344 M rows: one search per pixel row, whatever the count.
  std::vector<uint32_t> indices(10'000'000);
  for (uint32_t i = 0; i < indices.size(); ++i) {
    indices[i] = 100'000'000 + i;
  }
  const FlaggedList flags = Flags(std::move(indices));
  // The last flag, 109,999,999, falls in pixel row 319 (about 319.6), so pixel rows 290 to 319
  // form a run of 30.
  const std::vector<MarkRun> runs = FlagMarkRuns(flags, 344'148'020, 1000);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 290);  // 100 M of 344 M
  EXPECT_EQ(runs[0].count, 30);   // 10 M of 344 M is 29.06 pixel rows, touching 30
}

}  // namespace
}  // namespace pelmora
