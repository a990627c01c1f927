/*
 * Checks SelectionController, which turns mouse presses, drags, right-clicks and list keys into a
 * RowSelection plus a focus row and an anchor row. Press starts a drag that DragTo extends until
 * Release; Shift measures from the anchor, Control toggles or adds to what is selected. Most calls
 * return whether the selection changed, and Key returns a KeyResult saying whether the key was
 * handled and which row to bring into view. Key's last argument is the list's row count.
 */
#include "session/selection_controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora {
namespace {

using Ranges = std::vector<RowRange>;

constexpr Modifiers kShift = Modifiers::kShift;
constexpr Modifiers kControl = Modifiers::kControl;
constexpr Modifiers kNone = Modifiers::kNone;

TEST(SelectionController, ClickSelectsOneRowAndShiftClickExtendsFromTheAnchor) {
  SelectionController s;
  EXPECT_TRUE(s.Press(5, kNone));
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{5, 5}}));
  EXPECT_EQ(s.FocusRow(), 5);
  EXPECT_TRUE(s.Press(9, kShift));
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{5, 9}}));
  // The anchor stays at 5: a second Shift+click above it replaces the range.
  EXPECT_TRUE(s.Press(2, kShift));
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{2, 5}}));
  EXPECT_EQ(s.AnchorRow(), 5);
  EXPECT_EQ(s.FocusRow(), 2);
}

TEST(SelectionController, ControlClickTogglesAndControlShiftClickAdds) {
  SelectionController s;
  s.Press(1, kNone);
  s.Release();
  s.Press(4, kControl);
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{1, 1}, {4, 4}}));
  // Control-click toggles the row and still moves the anchor to it, so a later Shift range starts
  // at row 1.
  s.Press(1, kControl);  // off again
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{4, 4}}));
  EXPECT_EQ(s.AnchorRow(), 1);
  // Shift+Control adds the anchor-to-row range without dropping the rest, so 1..7 absorbs the lone
  // row 4.
  s.Press(7, kShift | kControl);  // 1..7 added to what is there
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{1, 7}}));
}

TEST(SelectionController, ShiftClickWithoutAnAnchorStartsAtTheFocusOrTheRow) {
  SelectionController s;
  EXPECT_TRUE(s.Press(6, kShift));
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{6, 6}}));
}

TEST(SelectionController, DragReplacesOrWithControlAddsToTheSelection) {
  SelectionController s;
  s.Press(2, kNone);
  EXPECT_TRUE(s.Dragging());
  EXPECT_TRUE(s.DragTo(6));
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{2, 6}}));
  EXPECT_TRUE(s.DragTo(0));  // back above the anchor
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 2}}));
  // Dragging onto the row already reached changes nothing and returns false.
  EXPECT_FALSE(s.DragTo(0));
  s.Release();
  EXPECT_FALSE(s.Dragging());
  EXPECT_FALSE(s.DragTo(9));  // no button held: nothing

  // With Control the drag's range is added beside the earlier one, and the focus follows the
  // drag's last row.
  s.Press(10, kControl);
  s.DragTo(12);
  s.Release();
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 2}, {10, 12}}));
  EXPECT_EQ(s.FocusRow(), 12);
}

TEST(SelectionController, PressBelowTheRowsDropsTheSelectionUnlessItExtends) {
  SelectionController s;
  s.Press(3, kNone);
  s.Release();
  // Shift or Control below the rows keeps the selection and returns false; a plain press there
  // clears it.
  EXPECT_FALSE(s.PressBelowRows(kShift));
  EXPECT_FALSE(s.PressBelowRows(kControl));
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{3, 3}}));
  EXPECT_TRUE(s.PressBelowRows(kNone));
  EXPECT_TRUE(s.Selection().Empty());
}

TEST(SelectionController, RightClickKeepsASelectionItLandsIn) {
  SelectionController s;
  s.Press(2, kNone);
  s.DragTo(5);
  s.Release();
  // A right-click inside the selection only moves the focus; outside it, the selection becomes
  // that one row.
  EXPECT_FALSE(s.RightClick(4));
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{2, 5}}));
  EXPECT_EQ(s.FocusRow(), 4);
  EXPECT_TRUE(s.RightClick(8));
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{8, 8}}));
}

TEST(SelectionController, ArrowsMoveTheSelectionShiftExtendsControlMovesOnlyTheFocus) {
  SelectionController s;
  KeyResult r = s.Key(ListKey::kDown, kNone, 0, 10, 100);
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.rowToShow, 0u);
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 0}}));
  s.Key(ListKey::kDown, kShift, 0, 10, 100);
  r = s.Key(ListKey::kDown, kShift, 0, 10, 100);
  EXPECT_TRUE(r.selectionChanged);
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 2}}));
  // Control moves the focus to row 3 without touching the selection, and Control+Space then adds
  // row 3, which joins 0..2.
  r = s.Key(ListKey::kDown, kControl, 0, 10, 100);
  EXPECT_FALSE(r.selectionChanged);
  EXPECT_EQ(s.FocusRow(), 3);
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 2}}));
  r = s.Key(ListKey::kSpace, kControl, 0, 10, 100);  // toggles the focused row
  EXPECT_TRUE(r.selectionChanged);
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 3}}));
  r = s.Key(ListKey::kEnd, kNone, 0, 10, 100);
  EXPECT_EQ(r.rowToShow, 99u);
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{99, 99}}));
  // Select all covers every row and names no row to show.
  r = s.Key(ListKey::kSelectAll, kControl, 90, 10, 100);
  EXPECT_TRUE(r.handled);
  EXPECT_FALSE(r.rowToShow);
  EXPECT_EQ(s.Selection().Ranges(), (Ranges{{0, 99}}));
}

TEST(SelectionController, KeysOnAnEmptyListAreNotTheListsAndAltSpaceIsNeither) {
  SelectionController s;
  EXPECT_FALSE(s.Key(ListKey::kDown, kNone, 0, 10, 0).handled);
  EXPECT_FALSE(s.Key(ListKey::kSelectAll, kNone, 0, 10, 0).handled);
  s.Key(ListKey::kHome, kNone, 0, 10, 5);
  EXPECT_FALSE(s.Key(ListKey::kSpace, Modifiers::kAlt, 0, 10, 5).handled);
}

TEST(SelectionController, ResetForgetsEverything) {
  SelectionController s;
  s.Press(4, kNone);
  // Reset during a press also ends the drag and sets focus and anchor to -1.
  s.Reset();
  EXPECT_TRUE(s.Selection().Empty());
  EXPECT_EQ(s.FocusRow(), -1);
  EXPECT_EQ(s.AnchorRow(), -1);
  EXPECT_FALSE(s.Dragging());
}

TEST(SelectionController, TypingStartsASearchOnlyWithoutCommandModifiers) {
  // Only Shift may accompany typed text; Control, Alt or Meta, or a false first argument, never
  // start a search.
  EXPECT_TRUE(TypingStartsSearch(true, kNone));
  EXPECT_TRUE(TypingStartsSearch(true, kShift));
  EXPECT_FALSE(TypingStartsSearch(true, kControl));
  EXPECT_FALSE(TypingStartsSearch(true, Modifiers::kAlt));
  EXPECT_FALSE(TypingStartsSearch(true, Modifiers::kMeta));
  EXPECT_FALSE(TypingStartsSearch(false, kNone));
}

}  // namespace
}  // namespace pelmora
