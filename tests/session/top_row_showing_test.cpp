/*
 * Checks TopRowShowing(row, top, visible rows), which gives the view's new top row and moves it
 * only as far as needed to bring the row into view.
 */
#include "session/top_row_showing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pelmora {
namespace {

TEST(TopRowShowing, ScrollsOnlyAsFarAsTheRowNeeds) {
  // A view of rows 100..119.
  EXPECT_EQ(TopRowShowing(100, 100, 20), 100u);
  EXPECT_EQ(TopRowShowing(119, 100, 20), 100u);
  EXPECT_EQ(TopRowShowing(99, 100, 20), 99u);
  EXPECT_EQ(TopRowShowing(0, 100, 20), 0u);
  // Row 120 is one below the view, so the top moves by one: 120 - 20 + 1 = 101.
  EXPECT_EQ(TopRowShowing(120, 100, 20), 101u);
  EXPECT_EQ(TopRowShowing(500, 100, 20), 481u);
}

TEST(TopRowShowing, ViewsOfOneRowAndRowsAtTheEndOfTheRange) {
  EXPECT_EQ(TopRowShowing(7, 3, 1), 7u);
  EXPECT_EQ(TopRowShowing(2, 3, 1), 2u);
  EXPECT_EQ(TopRowShowing(7, 3, 0), 7u);  // no room at all counts as one row
  constexpr uint32_t kLast = UINT32_MAX;
  EXPECT_EQ(TopRowShowing(kLast, 0, 20), kLast - 19);
  // top + 20 would overflow here, yet the last row still counts as in view.
  EXPECT_EQ(TopRowShowing(kLast, kLast - 10, 20), kLast - 10);
}

}  // namespace
}  // namespace pelmora
