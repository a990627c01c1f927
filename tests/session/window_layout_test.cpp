#include "session/window_layout.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(CentredIn, CentresInTheWorkAreaOfAnyDisplay) {
  EXPECT_EQ(CentredIn({0, 0, 1920, 1040}, 920, 640), (WindowRect{500, 200, 1420, 840}));
  // A second display left of the primary one, with a taskbar along its top.
  EXPECT_EQ(CentredIn({-1280, 40, 0, 1024}, 880, 584), (WindowRect{-1080, 240, -200, 824}));
}

TEST(CentredIn, AWindowLargerThanTheAreaIsMadeToFitIt) {
  const WindowRect area{100, 50, 900, 650};
  EXPECT_EQ(CentredIn(area, 1000, 700), area);
  // Only the side that does not fit is shrunk.
  EXPECT_EQ(CentredIn(area, 600, 700), (WindowRect{200, 50, 800, 650}));
  // An area smaller than nothing (no display known) leaves nothing to centre in.
  const WindowRect none = CentredIn({0, 0, 0, 0}, 600, 400);
  EXPECT_EQ(none.left, 0);
  EXPECT_EQ(none.top, 0);
}

TEST(StretchedList, EqualGapsToTheLeftEdgeTheRightEdgeAndTheStatusBar) {
  const WindowRect list{11, 73, 200, 200};
  EXPECT_EQ(StretchedList(list, 1000, 600, 22), (WindowRect{11, 73, 989, 567}));
  // Growing and shrinking again gives the same place: only the corner is kept.
  EXPECT_EQ(StretchedList(StretchedList(list, 1400, 900, 22), 1000, 600, 22),
            StretchedList(list, 1000, 600, 22));
}

TEST(StretchedList, ATinyClientAreaLeavesAnEmptyListNotAnInvertedOne) {
  const WindowRect list{11, 73, 989, 567};
  const WindowRect squeezed = StretchedList(list, 15, 80, 22);
  EXPECT_EQ(squeezed.left, 11);
  EXPECT_EQ(squeezed.top, 73);
  EXPECT_EQ(squeezed.right, 11);
  EXPECT_EQ(squeezed.bottom, 73);
}

}  // namespace
}  // namespace pelmora
