#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "session/list_navigation.h"

namespace pelmora {
namespace {

TEST(ListNavigation, NavigationKeysMoveTheFocusAsDesktopListsDo) {
  using Target = std::optional<uint32_t>;
  // 100 rows, rows 10..19 shown (a page of 10), focus at 12.
  EXPECT_EQ(NavigationTarget(ListKey::kUp, 12, 10, 10, 100), Target(11));
  EXPECT_EQ(NavigationTarget(ListKey::kDown, 12, 10, 10, 100), Target(13));
  EXPECT_EQ(NavigationTarget(ListKey::kUp, 0, 0, 10, 100), Target(0));
  EXPECT_EQ(NavigationTarget(ListKey::kDown, 99, 90, 10, 100), Target(99));
  EXPECT_EQ(NavigationTarget(ListKey::kHome, 12, 10, 10, 100), Target(0));
  EXPECT_EQ(NavigationTarget(ListKey::kEnd, 12, 10, 10, 100), Target(99));
  // Page Down: to the bottom of the page, then a page (less one row) further.
  EXPECT_EQ(NavigationTarget(ListKey::kPageDown, 12, 10, 10, 100), Target(19));
  EXPECT_EQ(NavigationTarget(ListKey::kPageDown, 19, 10, 10, 100), Target(28));
  EXPECT_EQ(NavigationTarget(ListKey::kPageDown, 95, 90, 10, 100), Target(99));
  EXPECT_EQ(NavigationTarget(ListKey::kPageUp, 12, 10, 10, 100), Target(10));
  EXPECT_EQ(NavigationTarget(ListKey::kPageUp, 10, 10, 10, 100), Target(1));
  EXPECT_EQ(NavigationTarget(ListKey::kPageUp, 3, 0, 10, 100), Target(0));
  // No focus yet: the arrows start at row 0, Page Down at the bottom of the page.
  EXPECT_EQ(NavigationTarget(ListKey::kDown, -1, 0, 10, 100), Target(0));
  EXPECT_EQ(NavigationTarget(ListKey::kPageDown, -1, 0, 10, 100), Target(9));
  // A page of one row still moves; no rows or another key: nothing.
  EXPECT_EQ(NavigationTarget(ListKey::kPageDown, 5, 5, 1, 100), Target(6));
  EXPECT_EQ(NavigationTarget(ListKey::kDown, -1, 0, 10, 0), Target());
  EXPECT_EQ(NavigationTarget(ListKey::kSpace, 5, 0, 10, 100), Target());
  EXPECT_EQ(NavigationTarget(ListKey::kEnd, 0, 0, 10, UINT32_MAX), Target(UINT32_MAX - 1));
}

}  // namespace
}  // namespace pelmora
