#include "session/saved_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/settings_key.h"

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

namespace pelmora {
namespace {

const std::vector<WindowRect> kScreens{{0, 0, 1920, 1050}, {1920, 0, 3200, 1024}};

TEST(SavedWindowState, MaximisedIsRememberedWithTheNormalFrameBehindIt) {
  ASSERT_EQ(SaveWindowState(WindowShow::kNormal, FrameRect(40, 30, 800, 600), kScreens),
            PlacementSaved::kStored);
  // Maximised: the frame then covers the screen and is no normal placement.
  EXPECT_EQ(SaveWindowState(WindowShow::kMaximised, std::nullopt, kScreens),
            PlacementSaved::kShowOnly);
  StartPlacement start = PlacementForStart(kScreens);
  EXPECT_EQ(start.show, WindowShow::kMaximised);
  EXPECT_EQ(start.frame, FrameRect(40, 30, 800, 600));
  // A platform that knows the rectangle behind the maximised window stores it too.
  EXPECT_EQ(SaveWindowState(WindowShow::kMaximised, FrameRect(60, 50, 700, 500), kScreens),
            PlacementSaved::kStored);
  EXPECT_EQ(PlacementForStart(kScreens).frame, FrameRect(60, 50, 700, 500));
  // Shown normally again, even where the frame is not kept: no longer maximised.
  EXPECT_EQ(SaveWindowState(WindowShow::kNormal, FrameRect(60, 0, 700, 500), kScreens),
            PlacementSaved::kNotAllowed);
  start = PlacementForStart(kScreens);
  EXPECT_EQ(start.show, WindowShow::kNormal);
  EXPECT_EQ(start.frame, FrameRect(60, 50, 700, 500));
}

TEST(SavedWindowState, SettingsFromBeforeTheStateReadAsNormal) {
  // Only the four edges, as stored before the maximised state was kept.
  StorePlacement({40, 30, 840, 630});
  const StartPlacement start = PlacementForStart(kScreens);
  EXPECT_EQ(start.show, WindowShow::kNormal);
  EXPECT_EQ(start.frame, (WindowRect{40, 30, 840, 630}));
  // And an older copy reading after a newer one finds the same four edges.
  ASSERT_EQ(SaveWindowState(WindowShow::kMaximised, std::nullopt, kScreens),
            PlacementSaved::kShowOnly);
  EXPECT_EQ(ReadStoredPlacement(), (WindowRect{40, 30, 840, 630}));
}

TEST(SavedWindowState, AWindowOnTheSecondScreenComesBackThereOrOntoThePrimaryOne) {
  ASSERT_EQ(SaveWindowState(WindowShow::kNormal, FrameRect(2000, 100, 900, 700), kScreens),
            PlacementSaved::kStored);
  EXPECT_EQ(PlacementForStart(kScreens).frame, FrameRect(2000, 100, 900, 700));
  // The second screen is unplugged: onto the primary one, fully visible.
  const std::vector<WindowRect> primaryOnly{kScreens.front()};
  EXPECT_EQ(PlacementForStart(primaryOnly).frame, FrameRect(1019, 100, 900, 700));
  // Spanning both screens is no placement of one.
  EXPECT_EQ(SaveWindowState(WindowShow::kNormal, FrameRect(1500, 100, 900, 700), kScreens),
            PlacementSaved::kNotAllowed);
  EXPECT_EQ(PlacementForStart(kScreens).frame, FrameRect(2000, 100, 900, 700));
}

TEST(SavedWindowState, NothingStoredOpensAtTheFirstStartPlace) {
  const StartPlacement start = PlacementForStart(kScreens);
  EXPECT_FALSE(start.frame);
  EXPECT_EQ(start.show, WindowShow::kNormal);
  EXPECT_FALSE(start.margins);
}

TEST(SavedWindowState, TheMarginsSeenAreKeptForTheNextStart) {
  const FrameMargins decorated{1, 20, 1, 5};
  ASSERT_EQ(SaveWindowState(WindowShow::kNormal, FrameRect(40, 30, 800, 600), kScreens, decorated),
            PlacementSaved::kStored);
  EXPECT_EQ(PlacementForStart(kScreens).margins, decorated);
  // Saved without margins (a front end that does not need them): the ones stored stay.
  ASSERT_EQ(SaveWindowState(WindowShow::kMaximised, std::nullopt, kScreens),
            PlacementSaved::kShowOnly);
  EXPECT_EQ(PlacementForStart(kScreens).margins, decorated);
  // One of the four removed from outside: none.
  ASSERT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).DeleteValue("mt"));
  EXPECT_FALSE(PlacementForStart(kScreens).margins);
}

}  // namespace
}  // namespace pelmora
