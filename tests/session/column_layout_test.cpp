/*
 * Checks the column layout rules without a window. Default widths come from the design, and the
 * address column widens to fit the font. Widths and hidden flags written to the settings store
 * come back through ReadColumnLayout, and values out of range or of the wrong type fall back to
 * the defaults. At least one column must stay shown, and a fitted width takes the widest text
 * clamped between the minimum and the maximum.
 */
#include "session/column_layout.h"

#include <gtest/gtest.h>

#include "settings/settings_key.h"

namespace pelmora {
namespace {

constexpr int kIp = static_cast<int>(ListColumn::kIpAddress);
constexpr int kDescription = static_cast<int>(ListColumn::kDescription);

// A font in which a full address is `width` pixels wide, and the design decides the rest.
FontColumnWidths AddressWidth(int32_t width) {
  // The braces zero every entry, so only the address width comes from the font and every other
  // column keeps its design width.
  FontColumnWidths widths{};
  widths[kIp] = width;
  return widths;
}

TEST(ColumnLayout, DefaultsAreTheDesignWidthsWithRoomForAnAddress) {
  const ColumnLayout narrow = DefaultColumnLayout(AddressWidth(70));
  // The default is the larger of the design width and the font's address width: 70 is under the
  // design's 90, so 90 stays, while 112 is over it and wins.
  EXPECT_EQ(narrow.widths[kIp], 90);  // the design width is enough
  const ColumnLayout wide = DefaultColumnLayout(AddressWidth(112));
  EXPECT_EQ(wide.widths[kIp], 112);
  EXPECT_EQ(wide.widths[kDescription], 1000);
  for (const bool hidden : wide.hidden) {
    EXPECT_FALSE(hidden);
  }
}

TEST(ColumnLayout, StoredWidthsAndHiddenColumnsComeBack) {
  StoreColumnWidth(kIp, 130);
  StoreColumnWidth(kDescription, 400);
  StoreColumnHidden(2, true);
  // The stored 130 overrides the font's address width of 100, so a stored width beats both the
  // design and the font.
  const ColumnLayout layout = ReadColumnLayout(AddressWidth(100));
  EXPECT_EQ(layout.widths[kIp], 130);
  EXPECT_EQ(layout.widths[kDescription], 400);
  EXPECT_TRUE(layout.hidden[2]);
  EXPECT_FALSE(layout.hidden[3]);
  StoreColumnHidden(2, false);
  EXPECT_FALSE(ReadColumnLayout(AddressWidth(100)).hidden[2]);
}

TEST(ColumnLayout, ValuesOutOfRangeAreIgnored) {
  // 2 is under the minimum width and 1000000 over the maximum; neither is stored, so the font's
  // 100 is read back.
  StoreColumnWidth(kIp, 2);        // not stored
  StoreColumnWidth(kIp, 1000000);  // not stored
  StoreColumnWidth(99, 100);       // no such column
  EXPECT_EQ(ReadColumnLayout(AddressWidth(100)).widths[kIp], 100);
  // These values are written straight under the "columns" key, bypassing StoreColumnWidth: a
  // negative DWORD and a string both give way to the design widths 75 and 60.
  CSettingsKey key("columns", true, SettingsHive::kCurrentUser);
  ASSERT_TRUE(key.WriteDword("w1", -5));
  ASSERT_TRUE(key.WriteString("w2", "wide"));
  const ColumnLayout layout = ReadColumnLayout(AddressWidth(100));
  EXPECT_EQ(layout.widths[1], 75);
  EXPECT_EQ(layout.widths[2], 60);
}

TEST(ColumnLayout, OneColumnAlwaysStaysShown) {
  for (int column = 0; column < kListColumnCount; ++column) {
    StoreColumnHidden(column, true);
  }
  const ColumnLayout layout = ReadColumnLayout(AddressWidth(100));
  for (const bool hidden : layout.hidden) {
    EXPECT_FALSE(hidden);  // a store that hides everything shows everything
  }
  ColumnLayout oneLeft = DefaultColumnLayout(AddressWidth(100));
  oneLeft.hidden.fill(true);
  oneLeft.hidden[kDescription] = false;
  // The last shown column cannot be hidden, a hidden one cannot be hidden again, and an index
  // equal to kListColumnCount is refused.
  EXPECT_FALSE(CanHideColumn(oneLeft, kDescription));
  EXPECT_FALSE(CanHideColumn(oneLeft, kIp));  // hidden already
  EXPECT_TRUE(CanHideColumn(DefaultColumnLayout(AddressWidth(100)), kIp));
  EXPECT_FALSE(CanHideColumn(DefaultColumnLayout(AddressWidth(100)), kListColumnCount));
}

TEST(ColumnLayout, FittingTakesTheWidestTextWithinLimits) {
  EXPECT_EQ(FittedColumnWidth({40, 120, 75}), 120);
  // An empty list and a width under the minimum both give kMinimumColumnWidth; a huge width is cut
  // to kMaximumColumnWidth.
  EXPECT_EQ(FittedColumnWidth({}), kMinimumColumnWidth);
  EXPECT_EQ(FittedColumnWidth({3}), kMinimumColumnWidth);
  EXPECT_EQ(FittedColumnWidth({90000}), kMaximumColumnWidth);
}

}  // namespace
}  // namespace pelmora
