#include "session/follow_mode.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(FollowModeTest, OffByDefaultAndToggled) {
  FollowMode follow;
  EXPECT_FALSE(follow.On());
  EXPECT_TRUE(follow.Toggle());
  EXPECT_TRUE(follow.On());
  EXPECT_FALSE(follow.Toggle());
}

TEST(FollowModeTest, EndThatReachesTheLastRowTurnsItOn) {
  FollowMode follow;
  follow.AfterKey(ListKey::kEnd, 99, 100);
  EXPECT_TRUE(follow.On());

  FollowMode empty;
  empty.AfterKey(ListKey::kEnd, -1, 0);  // nothing to follow in an empty list
  EXPECT_FALSE(empty.On());
}

TEST(FollowModeTest, MovingTheFocusOffTheLastRowTurnsItOff) {
  for (const ListKey key : {ListKey::kUp, ListKey::kPageUp, ListKey::kHome}) {
    FollowMode follow;
    follow.Set(true);
    follow.AfterKey(key, 42, 100);
    EXPECT_FALSE(follow.On()) << static_cast<int>(key);
  }
  // Keys that leave the focus on the last row, or only change the selection, keep it on.
  FollowMode follow;
  follow.Set(true);
  follow.AfterKey(ListKey::kDown, 99, 100);
  follow.AfterKey(ListKey::kPageDown, 99, 100);
  follow.AfterKey(ListKey::kSpace, 50, 100);
  follow.AfterKey(ListKey::kSelectAll, 50, 100);
  EXPECT_TRUE(follow.On());
}

TEST(FollowModeTest, SelectingAnotherRowOrScrollingUpTurnsItOff) {
  FollowMode follow;
  follow.Set(true);
  follow.AfterSelect(99, 100);
  EXPECT_TRUE(follow.On());
  follow.AfterSelect(98, 100);
  EXPECT_FALSE(follow.On());

  follow.Set(true);
  follow.AfterUserScroll(99, 100);  // still showing the last row
  EXPECT_TRUE(follow.On());
  follow.AfterUserScroll(80, 100);
  EXPECT_FALSE(follow.On());
}

}  // namespace
}  // namespace pelmora
