/*
 * Tests the helpers behind stepping to the next or previous flag and placing the flag cursor.
 * FlaggedAfterRow and FlaggedBeforeRow take the flag list, whether only flagged records are shown,
 * and a row or none. They return the position in the flag list of the flag strictly after or
 * before that row. FlagCursorForRow gives a position and whether the row sits between flags. In
 * the full list a row is a record index; in the flagged-only view a row is itself a flag position.
 */
#include "session/flag_steps.h"

#include <gtest/gtest.h>

#include "logmodel/flagged_list.h"

namespace pelmora {
namespace {

FlaggedList Flags(std::vector<uint32_t> indices) {
  FlaggedList flags;
  flags.Merge(std::move(indices));
  return flags;
}

// These name the boolean that tells whether only flagged records are shown, so the calls read
// plainly.
constexpr bool kAll = false;
constexpr bool kFlaggedOnly = true;

TEST(FlagSteps, NextAndPreviousFlaggedAroundARowOfTheFullList) {
  const FlaggedList flags = Flags({4, 10, 25});
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, 0), 0u);
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, 4), 1u);  // after, not at
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, 5), 1u);
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, 24), 2u);
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, 25), std::nullopt);
  // A row past every flag has no next flag.
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, UINT32_MAX), std::nullopt);
  // With no row, the next flag is the first one and, as below, the previous flag is the last one.
  EXPECT_EQ(FlaggedAfterRow(flags, kAll, std::nullopt), 0u);

  EXPECT_EQ(FlaggedBeforeRow(flags, kAll, 4), std::nullopt);  // before, not at
  EXPECT_EQ(FlaggedBeforeRow(flags, kAll, 5), 0u);
  EXPECT_EQ(FlaggedBeforeRow(flags, kAll, 10), 0u);
  EXPECT_EQ(FlaggedBeforeRow(flags, kAll, 11), 1u);
  EXPECT_EQ(FlaggedBeforeRow(flags, kAll, 1000), 2u);
  EXPECT_EQ(FlaggedBeforeRow(flags, kAll, std::nullopt), 2u);
}

TEST(FlagSteps, FlaggedOnlyRowsAreFlagPositions) {
  const FlaggedList flags = Flags({4, 10, 25});
  // In the flagged-only view row 0 is flag 0, so the next is 1; row 2 is the last flag and has no
  // next.
  EXPECT_EQ(FlaggedAfterRow(flags, kFlaggedOnly, 0), 1u);
  EXPECT_EQ(FlaggedAfterRow(flags, kFlaggedOnly, 2), std::nullopt);
  EXPECT_EQ(FlaggedBeforeRow(flags, kFlaggedOnly, 2), 1u);
  EXPECT_EQ(FlaggedBeforeRow(flags, kFlaggedOnly, 0), std::nullopt);
  // Rows left over after Clear Flags stand past the list.
  EXPECT_EQ(FlaggedBeforeRow(flags, kFlaggedOnly, 7), 2u);
}

TEST(FlagSteps, NothingWithoutFlags) {
  const FlaggedList none;
  EXPECT_EQ(FlaggedAfterRow(none, kAll, std::nullopt), std::nullopt);
  EXPECT_EQ(FlaggedBeforeRow(none, kAll, std::nullopt), std::nullopt);
  EXPECT_EQ(FlaggedBeforeRow(none, kAll, 3), std::nullopt);
  // With no flags the cursor sits between flags, at position 0.
  const FlagCursorPlace place = FlagCursorForRow(none, kAll, 3);
  EXPECT_EQ(place.position, 0);
  EXPECT_TRUE(place.between);
}

TEST(FlagSteps, CursorForARowChosenByHand) {
  const FlaggedList flags = Flags({4, 10, 25});
  const FlagCursorPlace onFlag = FlagCursorForRow(flags, kAll, 10);
  EXPECT_EQ(onFlag.position, 1);
  EXPECT_FALSE(onFlag.between);
  const FlagCursorPlace between = FlagCursorForRow(flags, kAll, 11);
  EXPECT_EQ(between.position, 2);  // just before record 25
  EXPECT_TRUE(between.between);
  // A row past every flag puts the cursor at 3, the count of flags, between flags.
  const FlagCursorPlace pastAll = FlagCursorForRow(flags, kAll, 30);
  EXPECT_EQ(pastAll.position, 3);
  EXPECT_TRUE(pastAll.between);
  // In the flagged-only view row 2 is flag 2 itself, so the cursor sits on it.
  const FlagCursorPlace row2 = FlagCursorForRow(flags, kFlaggedOnly, 2);
  EXPECT_EQ(row2.position, 2);
  EXPECT_FALSE(row2.between);
}

}  // namespace
}  // namespace pelmora
