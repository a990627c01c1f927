#include "session/list_viewport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pelmora {
namespace {

// 20-pixel rows in a 200-pixel area: ten rows fit.
ListViewport TenRowView(uint32_t count) {
  ListViewport view;
  view.SetRowHeight(20);
  view.SetAreaHeight(200);
  view.SetRowCount(count);
  return view;
}

TEST(ListViewportTest, RowHeightFitsTheFontAndTheFlagImage) {
  EXPECT_EQ(ListViewport::RowHeightFor(8), 18);   // the 16-pixel flag image decides
  EXPECT_EQ(ListViewport::RowHeightFor(28), 32);  // at 144 DPI the font does
}

TEST(ListViewportTest, ScrollActionsMoveInRowsAndStayInRange) {
  ListViewport view = TenRowView(100);
  EXPECT_FALSE(view.Scroll(ScrollAction::kLineUp));
  EXPECT_TRUE(view.Scroll(ScrollAction::kPageDown));
  EXPECT_EQ(view.TopRow(), 10u);
  EXPECT_TRUE(view.Scroll(ScrollAction::kLineDown));
  EXPECT_EQ(view.TopRow(), 11u);
  EXPECT_TRUE(view.Scroll(ScrollAction::kToBottom));
  EXPECT_EQ(view.TopRow(), 90u);  // the last row on the last line, not alone at the top
  EXPECT_FALSE(view.Scroll(ScrollAction::kPageDown));
  EXPECT_TRUE(view.Scroll(ScrollAction::kToTop));
  EXPECT_EQ(view.TopRow(), 0u);
}

TEST(ListViewportTest, FewerRowsThanFitNeverScroll) {
  ListViewport view = TenRowView(4);
  EXPECT_FALSE(view.Scroll(ScrollAction::kToBottom));
  EXPECT_FALSE(view.SetTopRow(3));
  EXPECT_EQ(view.RowAt(3 * 20), 3);
  EXPECT_EQ(view.RowAt(4 * 20), -1);  // below the last row
  EXPECT_EQ(view.RowAt(-1), -1);      // in the header
}

TEST(ListViewportTest, ShrinkingTheRowsOrTheAreaKeepsTheTopInRange) {
  ListViewport view = TenRowView(100);
  view.SetTopRow(90);
  view.SetRowCount(50);
  EXPECT_EQ(view.TopRow(), 40u);
  view.SetAreaHeight(1000);  // all 50 fit
  EXPECT_EQ(view.TopRow(), 0u);
  view.SetAreaHeight(5);  // not even one row fits: one still counts
  EXPECT_EQ(view.FullyVisibleRows(), 1u);
}

TEST(ListViewportTest, WheelNotchesScrollTheLinesAndPartNotchesAddUp) {
  ListViewport view = TenRowView(100);
  EXPECT_TRUE(view.Wheel(-120, 3));
  EXPECT_EQ(view.TopRow(), 3u);
  EXPECT_FALSE(view.Wheel(-60, 3));  // half a notch from a touchpad
  EXPECT_TRUE(view.Wheel(-60, 3));
  EXPECT_EQ(view.TopRow(), 6u);
  EXPECT_TRUE(view.Wheel(240, 3));
  EXPECT_EQ(view.TopRow(), 0u);
}

TEST(ListViewportTest, ARowFromAfarComesWithContextBeyondIt) {
  ListViewport view = TenRowView(1000);
  // Below the view: three rows of context after it, so the hit is not on the last line.
  EXPECT_TRUE(view.ShowRow(50, ShowRowAs::kWithContext));
  EXPECT_EQ(view.TopRow(), 50u + 3 - 9);
  // Already in view, away from the edges: nothing moves.
  EXPECT_FALSE(view.ShowRow(47, ShowRowAs::kWithContext));
  // On the last line: moves so that three rows follow it.
  EXPECT_TRUE(view.ShowRow(53, ShowRowAs::kWithContext));
  EXPECT_EQ(view.TopRow(), 47u);
  // Above the view: three rows before it.
  EXPECT_TRUE(view.ShowRow(20, ShowRowAs::kWithContext));
  EXPECT_EQ(view.TopRow(), 17u);
  // Near either end the context is what there is.
  EXPECT_TRUE(view.ShowRow(1, ShowRowAs::kWithContext));
  EXPECT_EQ(view.TopRow(), 0u);
  EXPECT_TRUE(view.ShowRow(999, ShowRowAs::kWithContext));
  EXPECT_EQ(view.TopRow(), 990u);
  // A row that does not exist moves nothing.
  EXPECT_FALSE(view.ShowRow(1000, ShowRowAs::kTop));
}

TEST(ListViewportTest, SmallViewsAndTheKeysScrollAsLittleAsPossible) {
  ListViewport view;
  view.SetRowHeight(20);
  view.SetAreaHeight(60);  // three rows: no room for context
  view.SetRowCount(100);
  EXPECT_TRUE(view.ShowRow(10, ShowRowAs::kWithContext));
  EXPECT_EQ(view.TopRow(), 8u);
  ListViewport keys = TenRowView(100);
  EXPECT_TRUE(keys.ShowRowMinimally(10));
  EXPECT_EQ(keys.TopRow(), 1u);  // the row on the last line, as a list does for the arrow keys
  EXPECT_TRUE(keys.ShowRow(40, ShowRowAs::kTop));
  EXPECT_EQ(keys.TopRow(), 40u);
}

TEST(ListViewportTest, PaintSpansAndRowPlacesCoverOnlyRowsThatExist) {
  ListViewport view = TenRowView(12);
  view.SetTopRow(5);  // held at 2: rows 2..11 fill the view
  const RowSpan span = view.RowsBetween(0, 199);
  EXPECT_EQ(span.first, 2);
  EXPECT_EQ(span.last, 11);
  const RowSpan part = view.RowsBetween(45, 64);  // a dirty strip across two rows
  EXPECT_EQ(part.first, 4);
  EXPECT_EQ(part.last, 5);
  EXPECT_EQ(view.RowTop(7), 100);
  EXPECT_EQ(view.RowTop(0), -40);
  EXPECT_GT(TenRowView(0).RowsBetween(0, 199).first, TenRowView(0).RowsBetween(0, 199).last);
}

TEST(ListViewportTest, FourBillionRowsMapToTheBarWithExactEnds) {
  ListViewport view = TenRowView(UINT32_MAX);
  EXPECT_TRUE(view.Mapping().Scaled());
  EXPECT_TRUE(view.ScrollToBarValue(view.Mapping().Maximum()));
  EXPECT_EQ(view.TopRow(), UINT32_MAX - 10);
  EXPECT_EQ(view.BarValue(), view.Mapping().Maximum());
  EXPECT_EQ(view.RowTop(0), -(1 << 30));  // far above, held so a toolkit's int never overflows
  EXPECT_TRUE(view.ShowRow(UINT32_MAX / 2, ShowRowAs::kWithContext));
  EXPECT_EQ(view.RowAt(3 * 20), int64_t{UINT32_MAX / 2});  // coming from below
}

TEST(ListViewportTest, ADragOutsideTheRowsScrollsAndReachesTheEdgeRow) {
  ListViewport view = TenRowView(100);
  view.SetTopRow(20);
  DragOutcome inside = view.DragTo(45);
  EXPECT_EQ(inside.row, 22u);
  EXPECT_FALSE(inside.keepScrolling);
  DragOutcome below = view.DragTo(250);
  EXPECT_TRUE(below.keepScrolling);
  EXPECT_EQ(view.TopRow(), 21u);
  EXPECT_EQ(below.row, 30u);  // the last row fully shown
  DragOutcome above = view.DragTo(-5);
  EXPECT_EQ(view.TopRow(), 20u);
  EXPECT_EQ(above.row, 20u);
  EXPECT_EQ(TenRowView(0).DragTo(50).row, 0u);
}

}  // namespace
}  // namespace pelmora
