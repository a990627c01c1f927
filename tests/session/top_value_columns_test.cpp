/*
 * Checks how TopValueColumnWidths splits a room width over the four Top Values columns.
 */
#include "session/top_value_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace pelmora {
namespace {

TEST(TopValueColumns, WidthsShareTheRoomAndFillItExactly) {
  // 400 splits as 40, 18, 16 and 26 per cent: 160 + 72 + 64 + 104 = 400.
  EXPECT_EQ(TopValueColumnWidths(400), (std::array<int, 4>{160, 72, 64, 104}));
  for (const int room : {0, 1, 7, 99, 333, 517, 1001}) {
    const auto widths = TopValueColumnWidths(room);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), room) << room;
    for (const int width : widths) {
      EXPECT_GE(width, 0) << room;
    }
  }
  // The value, which may be long, is the widest column.
  const auto widths = TopValueColumnWidths(517);
  EXPECT_EQ(*std::max_element(widths.begin(), widths.end()), widths[0]);
  // A negative room gives every column zero.
  EXPECT_EQ(TopValueColumnWidths(-20), (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace pelmora
