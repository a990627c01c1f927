#include "session/status_bar_parts.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

constexpr int kGrip = 17;
constexpr int kPad = kStatusPartPadding;

TEST(StatusPartEdges, FocusAndCountsFitTheirTextsAndTheResultTakesTheRest) {
  const std::array<int, 3> edges = StatusPartEdges(1000, kGrip, 120, 300);
  EXPECT_EQ(edges[2], -1);
  EXPECT_EQ(edges[1], 1000 - kGrip - (300 + kPad));
  EXPECT_EQ(edges[0], edges[1] - (120 + kPad));
}

TEST(StatusPartEdges, AnEmptyTextTakesNoRoom) {
  // No focused record: the result runs up to the counts.
  const std::array<int, 3> edges = StatusPartEdges(800, kGrip, 0, 200);
  EXPECT_EQ(edges[0], edges[1]);
  EXPECT_EQ(edges[1], 800 - kGrip - (200 + kPad));
}

TEST(StatusPartEdges, ANarrowBarSqueezesTheResultFirstThenTheFocusNeverBelowZero) {
  // The counts and the focus just fit: nothing left for the result.
  const int justFits = kGrip + (300 + kPad) + (120 + kPad);
  std::array<int, 3> edges = StatusPartEdges(justFits, kGrip, 120, 300);
  EXPECT_EQ(edges[0], 0);
  EXPECT_EQ(edges[1], 120 + kPad);
  // Narrower still: the focus part shrinks, the counts keep their width as long as they can.
  edges = StatusPartEdges(kGrip + 300 + kPad + 10, kGrip, 120, 300);
  EXPECT_EQ(edges[0], 0);
  EXPECT_EQ(edges[1], 10);
  // A bar narrower than its grip (a minimised window) gives no negative edge.
  edges = StatusPartEdges(5, kGrip, 120, 300);
  EXPECT_EQ(edges[0], 0);
  EXPECT_EQ(edges[1], 0);
  EXPECT_EQ(edges[2], -1);
}

}  // namespace
}  // namespace pelmora
