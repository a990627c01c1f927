#include "session/drag_scroll.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(DragScroll, OutsideTheAreaScrollsAndKeepsScrolling) {
  EXPECT_EQ(DragStepAt(-1, 100).scrollBy, -1);
  EXPECT_TRUE(DragStepAt(-1, 100).keepScrolling);
  EXPECT_EQ(DragStepAt(100, 100).scrollBy, +1);  // the first pixel below the area is outside
  EXPECT_TRUE(DragStepAt(100, 100).keepScrolling);
  for (const int y : {0, 50, 99}) {
    EXPECT_EQ(DragStepAt(y, 100).scrollBy, 0);
    EXPECT_FALSE(DragStepAt(y, 100).keepScrolling);
  }
  // An area with no height (a window made very small): every position is outside.
  EXPECT_EQ(DragStepAt(0, 0).scrollBy, +1);
}

// Rows of 20 pixels, an area of 105 pixels: five rows fully shown, a sixth in part.
TEST(DragScroll, TheRowReachedIsUnderThePointerWithinTheRowsThatExist) {
  EXPECT_EQ(DragRowAt(0, 105, 10, 20, 5, 1000), 10u);
  EXPECT_EQ(DragRowAt(39, 105, 10, 20, 5, 1000), 11u);
  EXPECT_EQ(DragRowAt(104, 105, 10, 20, 5, 1000), 15u);  // the row shown in part
  EXPECT_EQ(DragRowAt(-30, 105, 10, 20, 5, 1000), 10u);  // above: the top row
  EXPECT_EQ(DragRowAt(105, 105, 10, 20, 5, 1000), 14u);  // below: the last row fully shown
  EXPECT_EQ(DragRowAt(500, 105, 10, 20, 5, 1000), 14u);
  // Fewer rows than the area holds: never past the last one.
  EXPECT_EQ(DragRowAt(104, 105, 0, 20, 5, 3), 2u);
  EXPECT_EQ(DragRowAt(300, 105, 0, 20, 5, 3), 2u);
  // A window too small for one whole row still reaches the top row, not the row before it.
  EXPECT_EQ(DragRowAt(30, 10, 0, 20, 0, 50), 0u);
  EXPECT_EQ(DragRowAt(5, 0, 7, 20, 1, 50), 7u);
}

}  // namespace
}  // namespace pelmora
