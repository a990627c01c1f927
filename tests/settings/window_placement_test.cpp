#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include "settings/settings_key.h"

namespace pelmora {
namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1050;

TEST(PlacementAllowedTest, RectangleStrictlyInsideTheFullScreenAreaPasses) {
  EXPECT_TRUE(PlacementAllowed({1, 1, kWidth - 1, kHeight - 1}, kWidth, kHeight));
  EXPECT_TRUE(PlacementAllowed({100, 80, 900, 700}, kWidth, kHeight));
}

TEST(PlacementAllowedTest, EdgesAtZeroOrAtTheMetricsFail) {
  EXPECT_FALSE(PlacementAllowed({0, 80, 900, 700}, kWidth, kHeight));        // left at 0
  EXPECT_FALSE(PlacementAllowed({100, 0, 900, 700}, kWidth, kHeight));       // top at 0
  EXPECT_FALSE(PlacementAllowed({100, 80, kWidth, 700}, kWidth, kHeight));   // right at the width
  EXPECT_FALSE(PlacementAllowed({100, 80, 900, kHeight}, kWidth, kHeight));  // bottom at the height
  EXPECT_FALSE(PlacementAllowed({100, 80, kWidth + 5, 700}, kWidth, kHeight));
}

TEST(PlacementAllowedTest, ComparisonsAreSigned) {
  // A maximised window's frame reaches past the screen on every side.
  EXPECT_FALSE(PlacementAllowed({-8, -8, kWidth + 8, kHeight + 8}, kWidth, kHeight));
  // A window on a display left of or above the primary one.
  EXPECT_FALSE(PlacementAllowed({-1200, 100, -300, 700}, kWidth, kHeight));
  EXPECT_FALSE(PlacementAllowed({100, -700, 900, -100}, kWidth, kHeight));
  // A display to the right starts at the primary's width.
  EXPECT_FALSE(PlacementAllowed({kWidth + 100, 100, kWidth + 900, 700}, kWidth, kHeight));
}

TEST(WindowPlacementTest, NothingStoredReadsAsNothingAndCreatesNothing) {
  EXPECT_FALSE(ReadStoredPlacement().has_value());
  EXPECT_FALSE(CSettingsKey("GUI").HoldsKey());
}

TEST(WindowPlacementTest, StoredRectangleReadsBackWithItsSignedEdges) {
  StorePlacement({-1200, 40, -300, 900});
  const auto stored = ReadStoredPlacement();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->left, -1200);
  EXPECT_EQ(stored->top, 40);
  EXPECT_EQ(stored->right, -300);
  EXPECT_EQ(stored->bottom, 900);

  StorePlacement({10, 20, 30, 40});
  const auto replaced = ReadStoredPlacement();
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(replaced->left, 10);
  EXPECT_EQ(replaced->bottom, 40);
}

TEST(WindowPlacementTest, ValuesAreDwordsUnderGui) {
  StorePlacement({11, 22, 33, 44});
  const CSettingsKey key("GUI");
  std::string text = "unchanged";
  EXPECT_FALSE(key.ReadString("rr", text));  // not text
  EXPECT_EQ(text, "unchanged");
  int32_t right = 0;
  uint32_t byteCount = sizeof right;
  ASSERT_TRUE(key.QueryValue("rr", &right, byteCount));
  EXPECT_EQ(right, 33);
}

TEST(WindowPlacementTest, IncompleteOrMalformedSetIsNotRestored) {
  StorePlacement({11, 22, 33, 44});
  ASSERT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).DeleteValue("rl"));
  EXPECT_FALSE(ReadStoredPlacement().has_value());

  StorePlacement({11, 22, 33, 44});
  ASSERT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).WriteString("rb", "1"));
  EXPECT_FALSE(ReadStoredPlacement().has_value());  // two bytes, not four

  StorePlacement({11, 22, 33, 44});
  ASSERT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).DeleteValue("rt"));
  EXPECT_FALSE(ReadStoredPlacement().has_value());
}

TEST(WindowPlacementTest, FourByteTextIsReadAsRawBytes) {
  StorePlacement({11, 22, 33, 44});
  // "abc" with its NUL is four bytes: read raw, as the edges are, without a type check.
  ASSERT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).WriteString("rr", "abc"));
  const auto stored = ReadStoredPlacement();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->right, 'a' | ('b' << 8) | ('c' << 16));
}

}  // namespace
}  // namespace pelmora
