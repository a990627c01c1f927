#include "session/placement_on_screens.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace pelmora {
namespace {

// A 1920x1050 primary screen (a panel below it) and a 1280x1024 screen to its left.
const std::vector<WindowRect> kTwoScreens{{0, 0, 1920, 1050}, {-1280, 0, 0, 1024}};
const std::vector<WindowRect> kPrimaryOnly{{0, 0, 1920, 1050}};

WindowRect Rect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return WindowRect{left, top, left + width, top + height};
}

TEST(PlacementOnScreens, AFrameInsideAnyScreenStaysWhereItIs) {
  EXPECT_EQ(FrameOnScreens(Rect(40, 30, 800, 600), kTwoScreens), Rect(40, 30, 800, 600));
  EXPECT_EQ(FrameOnScreens(Rect(-1200, 100, 900, 700), kTwoScreens), Rect(-1200, 100, 900, 700));
  EXPECT_TRUE(FrameInsideAnyScreen(Rect(-1200, 100, 900, 700), kTwoScreens));
  // The smallest margin that still counts as inside: one pixel.
  EXPECT_EQ(FrameOnScreens(Rect(1, 1, 1918, 1048), kPrimaryOnly), Rect(1, 1, 1918, 1048));
}

TEST(PlacementOnScreens, FramesTouchingOrCrossingAnEdgeAreNotInside) {
  EXPECT_FALSE(FrameInsideAnyScreen(Rect(0, 30, 800, 600), kTwoScreens));  // touches both screens
  EXPECT_FALSE(FrameInsideAnyScreen(Rect(40, 0, 800, 600), kTwoScreens));  // top edge
  EXPECT_FALSE(FrameInsideAnyScreen(Rect(1120, 30, 800, 600), kTwoScreens));  // right edge at 1920
  EXPECT_FALSE(FrameInsideAnyScreen(Rect(-400, 30, 800, 600), kTwoScreens));  // across both
  // A maximised window covers the whole area.
  EXPECT_FALSE(FrameInsideAnyScreen(Rect(0, 0, 1920, 1050), kTwoScreens));
  EXPECT_FALSE(FrameInsideAnyScreen(Rect(40, 30, 800, 600), {}));
}

TEST(PlacementOnScreens, APartlyVisibleFrameIsMovedFullyOntoItsScreenWithItsSize) {
  // Its bottom below the panel's edge: moved up, just inside.
  EXPECT_EQ(FrameOnScreens(Rect(100, 600, 800, 600), kPrimaryOnly), Rect(100, 449, 800, 600));
  // Touching the top or left edge: moved one pixel in.
  EXPECT_EQ(FrameOnScreens(Rect(0, 0, 800, 600), kPrimaryOnly), Rect(1, 1, 800, 600));
  // Across two screens: onto the one it overlaps most.
  EXPECT_EQ(FrameOnScreens(Rect(-200, 100, 800, 600), kTwoScreens), Rect(1, 100, 800, 600));
  EXPECT_EQ(FrameOnScreens(Rect(-600, 100, 800, 600), kTwoScreens), Rect(-801, 100, 800, 600));
}

TEST(PlacementOnScreens, AFrameOffEveryScreenComesOntoTheNearestOne) {
  // Left on a screen to the right that is gone: onto the primary screen's right edge.
  EXPECT_EQ(FrameOnScreens(Rect(2100, 200, 800, 600), kTwoScreens), Rect(1119, 200, 800, 600));
  // Far to the left: the left screen is nearer.
  EXPECT_EQ(FrameOnScreens(Rect(-3000, 200, 800, 600), kTwoScreens), Rect(-1279, 200, 800, 600));
  // Below both: the primary screen's bottom edge is the nearer one.
  EXPECT_EQ(FrameOnScreens(Rect(-400, 2000, 800, 600), kTwoScreens), Rect(1, 449, 800, 600));
  // As near to one screen as to the other: the primary one.
  const std::vector<WindowRect> sideBySide{{0, 0, 1000, 800}, {1000, 0, 2000, 800}};
  EXPECT_EQ(FrameOnScreens(Rect(600, 1000, 800, 600), sideBySide), Rect(199, 199, 800, 600));
  const std::vector<WindowRect> primaryRight{{1000, 0, 2000, 800}, {0, 0, 1000, 800}};
  EXPECT_EQ(FrameOnScreens(Rect(600, 1000, 800, 600), primaryRight), Rect(1001, 199, 800, 600));
  // Above and left of everything.
  EXPECT_EQ(FrameOnScreens(Rect(-9000, -9000, 800, 600), kPrimaryOnly), Rect(1, 1, 800, 600));
}

TEST(PlacementOnScreens, AFrameLargerThanItsScreenIsNotPlaced) {
  EXPECT_FALSE(FrameOnScreens(Rect(40, 30, 1919, 600), kPrimaryOnly));
  EXPECT_FALSE(FrameOnScreens(Rect(40, 30, 800, 1049), kPrimaryOnly));
  // The same frame fits the larger primary screen, where it goes when it overlaps it most.
  const std::vector<WindowRect> smallBeside{{0, 0, 1920, 1050}, {1920, 0, 2720, 600}};
  EXPECT_FALSE(FrameOnScreens(Rect(1950, 20, 760, 700), smallBeside));
  EXPECT_EQ(FrameOnScreens(Rect(1500, 20, 760, 700), smallBeside), Rect(1159, 20, 760, 700));
}

TEST(PlacementOnScreens, NoScreenOrAnEmptyOrExtremeFrameIsHandled) {
  EXPECT_FALSE(FrameOnScreens(Rect(40, 30, 800, 600), {}));
  EXPECT_FALSE(FrameOnScreens(WindowRect{500, 500, 400, 700}, kPrimaryOnly));  // right < left
  EXPECT_FALSE(FrameOnScreens(WindowRect{500, 500, 500, 700}, kPrimaryOnly));  // no width
  // Edges from damaged settings: no overflow, no placement larger than the screen.
  EXPECT_FALSE(FrameOnScreens(WindowRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kTwoScreens));
  EXPECT_EQ(FrameOnScreens(WindowRect{INT32_MAX - 800, INT32_MAX - 600, INT32_MAX, INT32_MAX},
                           kPrimaryOnly),
            Rect(1119, 449, 800, 600));
}

}  // namespace
}  // namespace pelmora
