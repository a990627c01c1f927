#include "session/saved_placement.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

constexpr ScreenArea kScreen{1920, 1050};

TEST(SavedPlacement, NothingStoredNothingRestored) {
  EXPECT_FALSE(PlacementToRestore(kScreen));
}

TEST(SavedPlacement, ARectangleInsideTheScreenIsStoredAndRestored) {
  const WindowRect frame = FrameRect(40, 30, 800, 600);
  EXPECT_EQ(frame.right, 840);
  EXPECT_EQ(frame.bottom, 630);
  EXPECT_EQ(SavePlacement(frame, kScreen), PlacementSaved::kStored);
  const std::optional<WindowRect> restored = PlacementToRestore(kScreen);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->left, 40);
  EXPECT_EQ(restored->top, 30);
  EXPECT_EQ(restored->right, 840);
  EXPECT_EQ(restored->bottom, 630);
  // A smaller screen than the one it was saved on: not applied.
  EXPECT_FALSE(PlacementToRestore({800, 600}));
}

TEST(SavedPlacement, ARectangleTouchingTheEdgeLeavesTheStoredOne) {
  ASSERT_EQ(SavePlacement(FrameRect(40, 30, 800, 600), kScreen), PlacementSaved::kStored);
  EXPECT_EQ(SavePlacement(FrameRect(40, 0, 800, 600), kScreen), PlacementSaved::kNotAllowed);
  EXPECT_EQ(SavePlacement(FrameRect(1200, 30, 720, 600), kScreen), PlacementSaved::kNotAllowed);
  EXPECT_EQ(PlacementToRestore(kScreen)->top, 30);
}

}  // namespace
}  // namespace pelmora
