// The Windows window on a log another program writes: new records arrive with the look timer,
// Follow (Ctrl+Shift+F, End) keeps the last one in view until the user scrolls away, F5 reloads.
// (Windows lets no program cut or delete a mapped file; the session's own tests cover those.)
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/number_text.h"
#include "window_fixture.h"
#include "winviewer/live_log_driver.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

std::vector<LogRecord> Records(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    records.push_back(MakeRecord(3600 + i, 1, -1, static_cast<int32_t>(100 + i % 50), "10.0.0.1",
                                 "id" + std::to_string(i), "record " + std::to_string(i)));
  }
  return records;
}

class LiveLogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    file_.WriteRecords(Records(0, 500));
  }
  // What the look timer does once a second.
  void Look() {
    SendMessageA(Window(), WM_TIMER, win::LiveLogDriver::kLookTimer, 0);
    Pump();
  }
  bool FollowChecked() const {
    return (GetMenuState(GetMenu(Window()), ID_VIEW_FOLLOW, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  win::RecordListWindow& ListWindow() { return *win::RecordListWindow::FromHandle(List()); }
  bool LastRowInView() {
    const win::RecordListWindow& list = ListWindow();
    return list.TopRow() + list.FullyVisibleRowCount() >= list.RowCount();
  }
  TempLogFile file_{"live.pmlog"};
};

TEST_F(LiveLogTest, AppendedRecordsBecomeRowsAndAreFlaggedByTheRules) {
  Start(file_.path());
  ChooseField(3);  // Event Id
  SetText(IDC_CONTAINING, "135");
  Click(IDC_FLAG);
  ASSERT_EQ(Dialog().Session().Flags().Count(), 10u);
  file_.AppendRecords(Records(500, 100));
  Look();
  EXPECT_EQ(ListCount(), 600);
  EXPECT_EQ(Dialog().Session().Flags().Count(), 12u);
  EXPECT_NE(StatusText(2).find("12 flagged"), std::string::npos) << StatusText(2);
  // Follow is off: the view stays where it was.
  EXPECT_EQ(ListWindow().TopRow(), 0u);
}

TEST_F(LiveLogTest, FollowKeepsTheLastRowInViewUntilTheUserScrollsUp) {
  Start(file_.path());
  EXPECT_FALSE(FollowChecked());
  PressKey('F', true, true);
  EXPECT_TRUE(Dialog().Session().Follow().On());
  EXPECT_TRUE(FollowChecked());
  EXPECT_TRUE(LastRowInView());
  file_.AppendRecords(Records(500, 100));
  Look();
  EXPECT_EQ(ListCount(), 600);
  EXPECT_TRUE(LastRowInView());
  // The user scrolls up: Follow ends, and new records no longer move the view.
  SendMessageA(List(), WM_VSCROLL, SB_PAGEUP, 0);
  Pump();
  EXPECT_FALSE(Dialog().Session().Follow().On());
  EXPECT_FALSE(FollowChecked());
  const uint32_t top = ListWindow().TopRow();
  file_.AppendRecords(Records(600, 50));
  Look();
  EXPECT_EQ(ListWindow().TopRow(), top);
  // End takes the focus to the last row and turns it on again; a click elsewhere ends it.
  KeyToList(VK_END);
  EXPECT_TRUE(Dialog().Session().Follow().On());
  EXPECT_TRUE(FollowChecked());
  ClickRow(0);
  EXPECT_FALSE(Dialog().Session().Follow().On());
}

TEST_F(LiveLogTest, F5ReloadsTheLogWithTheRulesAndKeepsTheView) {
  Start(file_.path());
  ChooseField(3);  // Event Id
  SetText(IDC_CONTAINING, "135");
  Click(IDC_FLAG);
  SendMessageA(List(), LVM_ENSUREVISIBLE, 300, FALSE);
  const uint32_t top = ListWindow().TopRow();
  ASSERT_GT(top, 0u);
  file_.AppendRecords(Records(500, 120));
  PressKey(VK_F5);
  EXPECT_EQ(ListCount(), 620);
  EXPECT_EQ(Dialog().Session().Flags().Count(), 12u);
  EXPECT_EQ(ListWindow().TopRow(), top);
  EXPECT_NE(StatusText(2).find("12 flagged"), std::string::npos) << StatusText(2);
}

}  // namespace
}  // namespace pelmora::test
