#include <gtest/gtest.h>

#include <cstdint>

#include "session/scroll_mapping.h"

namespace pelmora {
namespace {

TEST(ScrollMapping, ScrollMappingIsTheIdentityUpToTheUnitLimit) {
  ScrollMapping m;
  m.SetMaxTopRow(344'148'020);
  EXPECT_FALSE(m.Scaled());
  EXPECT_EQ(m.Maximum(), 344'148'020);
  EXPECT_EQ(m.ValueForRow(1234), 1234);
  EXPECT_EQ(m.RowForValue(1234), 1234u);
  EXPECT_EQ(m.PageStep(30), 30);
  EXPECT_EQ(m.ValueForRow(400'000'000), 344'148'020);  // held to the last top row
}

TEST(ScrollMapping, ScaledMappingIsExactAtBothEndsAndMonotonic) {
  ScrollMapping m;
  m.SetMaxTopRow(UINT32_MAX - 20);
  EXPECT_TRUE(m.Scaled());
  EXPECT_EQ(m.Maximum(), int(ScrollMapping::kMaxUnits));
  EXPECT_EQ(m.ValueForRow(0), 0);
  EXPECT_EQ(m.RowForValue(0), 0u);
  EXPECT_EQ(m.ValueForRow(UINT32_MAX - 20), m.Maximum());
  EXPECT_EQ(m.RowForValue(m.Maximum()), UINT32_MAX - 20);
  EXPECT_EQ(m.RowForValue(m.Maximum() + 5), UINT32_MAX - 20);
  EXPECT_EQ(m.RowForValue(-3), 0u);
  EXPECT_TRUE(m.PageStep(30) >= 1);
  // A value maps to a row that maps back to the same value, and rows grow with values.
  uint32_t previous = 0;
  for (int value : {1, 2, 1000, 1 << 20, (1 << 29) + 7, int(ScrollMapping::kMaxUnits) - 1}) {
    const uint32_t row = m.RowForValue(value);
    EXPECT_TRUE(row >= previous);
    EXPECT_EQ(m.ValueForRow(row), value);
    previous = row;
  }
}

}  // namespace
}  // namespace pelmora
