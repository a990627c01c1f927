/*
 * Checks the list of rectangles the timeline strip is painted from. StripPaint turns bars, given
 * as left, width, record height and flagged height in pixels, into rectangles tagged with a role,
 * in the order they are painted, for a strip of given width and height, with optional rows in view
 * given as a column span. The palette tests compare StripColour and FlagTint by brightness and
 * channel, and HeightAt scales the strip's height with the screen's dpi.
 */
#include "session/timeline_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// Keeps the rectangles of one role in their paint order.
std::vector<StripRect> Of(const std::vector<StripRect>& paint, StripRole role) {
  std::vector<StripRect> found;
  std::copy_if(paint.begin(), paint.end(), std::back_inserter(found),
               [role](const StripRect& each) { return each.role == role; });
  return found;
}

// Gives the paint position of the role's first rectangle, or paint.size() when the role is absent.
std::size_t FirstOf(const std::vector<StripRect>& paint, StripRole role) {
  return static_cast<std::size_t>(
      std::find_if(paint.begin(), paint.end(),
                   [role](const StripRect& each) { return each.role == role; }) -
      paint.begin());
}

// A weighted brightness with integer division: white, 255 in each channel, gives (299 + 587 + 114)
// * 255 / 1000 = 255.
int Luma(Rgb c) {
  return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000;
}

TEST(TimelinePaint, BarsWiderThanTwoPixelsLeaveAGapAndStandOnTheFoot) {
  const std::vector<TimelineBar> bars = {
      {0, 1, 10, 0}, {1, 2, 20, 0}, {3, 3, 30, 0}, {6, 5, 40, 0}, {11, 4, 0, 0}};
  // The strip is 48 pixels high, so a bar's top is 48 minus its height: the 10-high bar starts at
  // 38.
  const std::vector<StripRect> drawn = Of(StripPaint(bars, 15, 48, {}, {}), StripRole::kBar);
  // The empty bucket draws nothing.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].place, (PixelRect{0, 38, 1, 10}));
  // A bar two pixels wide keeps both pixels.
  EXPECT_EQ(drawn[1].place, (PixelRect{1, 28, 2, 20}));
  // A width of 3 is drawn as 2, leaving a one-pixel gap before the next bar; its top is 48 - 30 =
  // 18.
  EXPECT_EQ(drawn[2].place, (PixelRect{3, 18, 2, 30}));
  EXPECT_EQ(drawn[3].place, (PixelRect{6, 8, 4, 40}));
}

TEST(TimelinePaint, TheFlaggedPartIsDrawnOverItsBarAndNeverAboveIt) {
  // The second bar claims more flagged height than records: the tint stops at the bar's top.
  const std::vector<TimelineBar> bars = {{0, 4, 20, 6}, {4, 4, 10, 15}, {8, 4, 10, 0}};
  const std::vector<StripRect> paint = StripPaint(bars, 12, 48, {}, {});
  const std::vector<StripRect> flagged = Of(paint, StripRole::kFlagged);
  const std::vector<StripRect> drawn = Of(paint, StripRole::kBar);
  ASSERT_EQ(flagged.size(), 2u);
  EXPECT_EQ(flagged[0].place, (PixelRect{0, 42, 3, 6}));
  // A flagged height of 15 on a 10-high bar is capped at 10, giving top 38, and the width of 4 is
  // drawn as 3, with the same gap as the bar.
  EXPECT_EQ(flagged[1].place, (PixelRect{4, 38, 3, 10}));
  for (std::size_t i = 0; i < flagged.size(); ++i) {
    EXPECT_GE(flagged[i].place.top, drawn[i].place.top);
    EXPECT_EQ(flagged[i].place.Bottom(), 48);
  }
  // Flagged parts are painted after the bars, so they cover them.
  EXPECT_GT(FirstOf(paint, StripRole::kFlagged), FirstOf(paint, StripRole::kBar));
}

TEST(TimelinePaint, TheRowsInViewAreABandBehindTheBarsFramedOverThem) {
  const std::vector<TimelineBar> bars = {{0, 5, 48, 0}, {5, 5, 48, 0}, {10, 5, 48, 0}};
  const std::vector<StripRect> paint =
      StripPaint(bars, 15, 48, std::make_pair(5, 10), std::nullopt);
  const std::vector<StripRect> band = Of(paint, StripRole::kRowsInView);
  ASSERT_EQ(band.size(), 1u);
  // The span 5 to 10 is a half-open column range, five pixels wide, over the strip's full height.
  EXPECT_EQ(band[0].place, (PixelRect{5, 0, 5, 48}));
  EXPECT_LT(FirstOf(paint, StripRole::kRowsInView), FirstOf(paint, StripRole::kBar));
  EXPECT_GT(FirstOf(paint, StripRole::kRowsInViewEdge), FirstOf(paint, StripRole::kBar));
  // The frame keeps to the band's own pixels: its top, bottom, left and right lines.
  const std::vector<StripRect> edges = Of(paint, StripRole::kRowsInViewEdge);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_EQ(edges[0].place, (PixelRect{5, 0, 5, 1}));
  EXPECT_EQ(edges[1].place, (PixelRect{5, 47, 5, 1}));
  EXPECT_EQ(edges[2].place, (PixelRect{5, 0, 1, 48}));
  // The right line sits on the band's last column, 5 + 5 - 1 = 9, and the bottom line on row 47.
  EXPECT_EQ(edges[3].place, (PixelRect{9, 0, 1, 48}));
  // Without rows in view there is no band; the strip's background and frame are always there.
  const std::vector<StripRect> bare = StripPaint(bars, 15, 48, std::nullopt, std::nullopt);
  EXPECT_TRUE(Of(bare, StripRole::kRowsInView).empty());
  EXPECT_TRUE(Of(bare, StripRole::kRowsInViewEdge).empty());
  // The background covers the whole strip and is painted first, and the strip's frame is painted
  // last.
  EXPECT_EQ(bare.front().place, (PixelRect{0, 0, 15, 48}));
  EXPECT_EQ(bare.front().role, StripRole::kBackground);
  EXPECT_EQ(Of(bare, StripRole::kStripEdge).size(), 4u);
  EXPECT_EQ(bare.back().role, StripRole::kStripEdge);
}

TEST(TimelinePaint, TheFlaggedPartIsAShadeOfTheRowsTintAndADragReadsStrongerThanTheBand) {
  for (const StripPalette palette :
       {StripPalette{{255, 255, 255}, {48, 140, 198}, {160, 160, 160}, {105, 105, 105}},
        StripPalette{{30, 30, 30}, {42, 130, 218}, {80, 80, 80}, {20, 20, 20}}}) {
    const Rgb tint = FlagTint(palette.base, palette.highlight);
    const Rgb flagged = StripColour(StripRole::kFlagged, palette);
    EXPECT_LT(Luma(flagged), Luma(tint));
    // The flagged colour darkens the tint's blue to three quarters, in integer arithmetic.
    EXPECT_EQ(flagged.blue, tint.blue * 3 / 4);
    // The band and the dragged span lie between the base and the highlight, the dragged one
    // nearer the highlight, so that choosing reads stronger than looking.
    const int band = StripColour(StripRole::kRowsInView, palette).red;
    const int dragged = StripColour(StripRole::kDragged, palette).red;
    const int base = palette.base.red;
    const int highlight = palette.highlight.red;
    // Only the red channels are compared; in the light palette the base's 255 must be nearer the
    // band than the dragged span.
    EXPECT_LT(std::abs(band - base), std::abs(dragged - base));
    EXPECT_LT(std::abs(dragged - base), std::abs(highlight - base));
    EXPECT_NE(band, base);
  }
}

TEST(TimelineStripHeight, GrowsWithTheScreensResolutionButNeverShrinks) {
  // The expectations follow half the dpi, so 120 gives 60; at 96 and below, 0 included, the strip
  // keeps kHeight.
  EXPECT_EQ(TimelineStrip::HeightAt(96), TimelineStrip::kHeight);
  EXPECT_EQ(TimelineStrip::HeightAt(144), 72);
  EXPECT_EQ(TimelineStrip::HeightAt(192), 96);
  EXPECT_EQ(TimelineStrip::HeightAt(120), 60);
  EXPECT_EQ(TimelineStrip::HeightAt(72), TimelineStrip::kHeight);
  EXPECT_EQ(TimelineStrip::HeightAt(0), TimelineStrip::kHeight);
}

}  // namespace
}  // namespace pelmora
