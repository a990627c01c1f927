#include "session/left_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora {
namespace {

const std::vector<WindowRect> kScreens = {{0, 0, 1280, 1000}};
constexpr WindowRect kNormal{50, 60, 850, 660};
constexpr WindowRect kMoved{120, 140, 920, 740};
constexpr WindowRect kFull{0, 0, 1280, 1000};

TEST(LeftPlacement, ANormalWindowStoresItsOwnFrame) {
  LeftPlacement left;
  left.NormalFrame(kNormal);
  const LeftPlacement::ToStore store = left.Store(WindowShow::kNormal, kMoved, kScreens);
  EXPECT_EQ(store.show, WindowShow::kNormal);
  EXPECT_EQ(store.normal, kMoved);
}

TEST(LeftPlacement, BehindAMaximisedWindowOnlyAnUnstoredNormalFrameIsStored) {
  LeftPlacement left;
  left.NormalFrame(kNormal);
  // Maximised after the normal frame was stored: the stored one stays.
  left.Maximised(false);
  EXPECT_EQ(left.Store(WindowShow::kMaximised, kFull, kScreens).normal, std::nullopt);

  // Moved, then maximised before the move was stored (the maximised size framed first).
  left.NormalFrame(kMoved);
  left.NormalFrame(kFull);
  left.Maximised(true);
  const LeftPlacement::ToStore store = left.Store(WindowShow::kMaximised, kFull, kScreens);
  EXPECT_EQ(store.show, WindowShow::kMaximised);
  EXPECT_EQ(store.normal, kMoved);
  // Stored once: the next store leaves it.
  EXPECT_EQ(left.Store(WindowShow::kMaximised, kFull, kScreens).normal, std::nullopt);
}

TEST(LeftPlacement, AWindowToBeMaximisedCountsAsMaximisedUntilItIs) {
  LeftPlacement left;
  left.MaximiseWhenFramed(true);
  // Closed while still waiting for its frame: it was left maximised, over the stored rectangle.
  const LeftPlacement::ToStore waiting = left.Store(WindowShow::kNormal, kNormal, kScreens);
  EXPECT_EQ(waiting.show, WindowShow::kMaximised);
  EXPECT_EQ(waiting.normal, std::nullopt);
  EXPECT_TRUE(left.TakeMaximise());
  EXPECT_FALSE(left.TakeMaximise());  // once
  EXPECT_EQ(left.Store(WindowShow::kNormal, kNormal, kScreens).show, WindowShow::kNormal);
}

}  // namespace
}  // namespace pelmora
