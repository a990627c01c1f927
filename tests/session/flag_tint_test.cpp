#include "session/flag_tint.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelmora {
namespace {

// Relative luminance difference, enough to tell whether text stays readable on the tint.
int Luma(Rgb c) {
  return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000;
}

TEST(FlagTint, LightPaletteGetsALightTintOfTheHighlight) {
  const Rgb white{255, 255, 255};
  const Rgb blue{48, 140, 198};
  const Rgb tint = FlagTint(white, blue);
  EXPECT_EQ(tint, (Rgb{203, 226, 241}));
  EXPECT_LT(tint.red, white.red);
  EXPECT_GT(Luma(tint) - Luma({0, 0, 0}), 180);  // black text stays readable
}

TEST(FlagTint, DarkPaletteStaysDark) {
  const Rgb base{30, 30, 30};
  const Rgb highlight{42, 130, 218};
  const Rgb tint = FlagTint(base, highlight);
  EXPECT_EQ(tint, (Rgb{33, 55, 77}));
  EXPECT_GT(Luma({220, 220, 220}) - Luma(tint), 150);  // light text stays readable
  EXPECT_NE(tint, base);
}

TEST(FlagTint, SameColoursGiveTheSame) {
  EXPECT_EQ(FlagTint({10, 20, 30}, {10, 20, 30}), (Rgb{10, 20, 30}));
}

}  // namespace
}  // namespace pelmora
