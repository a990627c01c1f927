// Unflag, Keep, Invert Flags and Undo in the Windows window: its buttons, menu and Ctrl+Z.
#include <windows.h>

#include <string>

#include "logmodel/log_file_support.h"
#include "window_fixture.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

// Every test here first flags the 20 records of Event 135, then unflags or keeps among them by
// Thread Id.
class FlagOpsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Event 135 for records 35, 85, ... 985; Thread i % 7.
    file_.WriteRecords(NumberedRecords(1000, 1000));
  }
  // Press picks the field, types the text into Containing and clicks the given button, so Flag,
  // Unflag and Keep all act on that field and text.
  void Press(int button, int field, const std::string& text) {
    ChooseField(field);
    SetText(IDC_CONTAINING, text);
    Click(button);
  }
  uint32_t Flagged() { return Dialog().Session().Flags().Count(); }
  bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
  }

  TempLogFile file_{"flag ops.pmlog"};
};

TEST_F(FlagOpsTest, ButtonsMenuAndCtrlZShapeTheFlags) {
  Start(file_.path());
  EXPECT_EQ(Text(IDC_UNFLAG), "&Unflag");
  EXPECT_EQ(Text(IDC_KEEP), "&Keep");
  Press(IDC_FLAG, 3, "135");
  ASSERT_EQ(Flagged(), 20u);

  // The flagged records are 35 + 50k, and 50 % 7 is 1, so the Thread of each is k % 7. Here k = 0,
  // 7 and 14 give Thread 0. For Keep, k = 1, 8 and 15 (records 85, 435 and 785) give Thread 1.
  Press(IDC_UNFLAG, 1, "0");  // 35, 385 and 735 are Thread 0
  EXPECT_EQ(Flagged(), 17u);
  EXPECT_TRUE(StartsWith(StatusText(0), "3 records unflagged by Thread Id '0' in "))
      << StatusText(0);
  EXPECT_FALSE(Dialog().Session().Flags().Contains(385));

  Press(IDC_KEEP, 1, "1");  // 85, 435 and 785
  EXPECT_EQ(Flagged(), 3u);
  EXPECT_TRUE(Dialog().Session().Flags().Contains(435));

  // Inverting 3 flags among 1000 records flags the other 997.
  Command(ID_EDIT_INVERT_FLAGS);
  EXPECT_EQ(Flagged(), 997u);
  EXPECT_EQ(StatusText(0), "Flags inverted: 997 records flagged, 3 unflagged");

  SetFocus(List());
  // Ctrl+Z with the list focused undoes the inversion, back to 3. The menu's Undo then takes back
  // Keep, back to 17.
  PressKey('Z', true);
  EXPECT_EQ(Flagged(), 3u);
  EXPECT_EQ(StatusText(0), "Undone: Invert Flags; 3 records flagged");
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Flagged(), 17u);

  // In the Containing box Ctrl+Z is the box's own: the flags stay.
  SetFocus(Item(IDC_CONTAINING));
  PressKey('Z', true);
  EXPECT_EQ(Flagged(), 17u);

  // Two more undos take back Unflag and then the first Flag, reaching 0. With the history empty, a
  // further Undo only reports that.
  Command(ID_EDIT_UNDO);
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Flagged(), 0u);
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(StatusText(0), "Nothing to undo");
}

TEST_F(FlagOpsTest, TheFlaggedViewShrinksAsFlagsGo) {
  Start(file_.path());
  Press(IDC_FLAG, 3, "135");
  Click(IDC_FLAGGED_ONLY);
  ASSERT_EQ(ListCount(), 20);
  Press(IDC_UNFLAG, 1, "0");
  EXPECT_EQ(ListCount(), 17);
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(ListCount(), 20);
}

// Checking one view unchecks the other. The unflagged view holds 1000 - 20 = 980 rows, unflagging
// 3 raises it to 983, and unchecking it shows all 1000.
TEST_F(FlagOpsTest, ShowUnflaggedOnlyAndShowFlaggedOnlyExcludeEachOther) {
  Start(file_.path());
  EXPECT_EQ(Text(IDC_UNFLAGGED_ONLY), "Show Unflagged &Only");
  Press(IDC_FLAG, 3, "135");
  Click(IDC_UNFLAGGED_ONLY);
  EXPECT_EQ(IsDlgButtonChecked(Window(), IDC_UNFLAGGED_ONLY), BST_CHECKED);
  EXPECT_EQ(ListCount(), 980);
  Click(IDC_FLAGGED_ONLY);
  EXPECT_EQ(IsDlgButtonChecked(Window(), IDC_FLAGGED_ONLY), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Window(), IDC_UNFLAGGED_ONLY), BST_UNCHECKED);
  EXPECT_EQ(ListCount(), 20);
  Click(IDC_UNFLAGGED_ONLY);
  Press(IDC_UNFLAG, 1, "0");  // 35, 385 and 735 come back as rows
  EXPECT_EQ(ListCount(), 983);
  Click(IDC_UNFLAGGED_ONLY);
  EXPECT_EQ(ListCount(), 1000);
}

}  // namespace
}  // namespace pelmora::test
