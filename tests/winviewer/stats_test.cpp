// The timeline strip above the list and the Top Values window in the Windows window: a click
// and a drag on the strip reach the session, View > Timeline hides it, a double-click in Top
// Values flags its value, Ctrl+double-click unflags it, and Enter does what a double-click does.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "logmodel/log_file_support.h"
#include "window_fixture.h"
#include "winviewer/resource_ids.h"
#include "winviewer/top_values_window.h"

namespace pelmora::test {
namespace {

class StatsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A record a second; Event 100 + i % 50.
    file_.WriteRecords(NumberedRecords(1000, 1000));
  }
  RECT Place(int id) const {
    RECT place{};
    GetWindowRect(Item(id), &place);
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }
  void Mouse(UINT message, int x) const {
    SendMessageW(Item(IDC_TIMELINE_STRIP), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(x, 10));
  }
  int Middle(std::size_t bar) {
    const TimelineBar& each = Dialog().Timeline().Bars()[bar];
    return each.left + each.width / 2;
  }
  // The table's notice of a double-click on `row`, as the list view sends it to the window.
  static void DoubleClickRow(HWND table, int row, bool control = false) {
    NMITEMACTIVATE activated{};
    activated.hdr.hwndFrom = table;
    activated.hdr.idFrom = IDC_TOP_VALUES_TABLE;
    activated.hdr.code = NM_DBLCLK;
    activated.iItem = row;
    activated.uKeyFlags = control ? LVKF_CONTROL : 0;
    SendMessageW(GetParent(table), WM_NOTIFY, IDC_TOP_VALUES_TABLE,
                 reinterpret_cast<LPARAM>(&activated));
  }

  TempLogFile file_{"stats.pmlog"};
};

TEST_F(StatsTest, TheStripStandsAboveTheListAndAClickAndADragReachTheSession) {
  Start(file_.path());
  const HWND strip = Item(IDC_TIMELINE_STRIP);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(IsWindowVisible(strip));
  const RECT stripPlace = Place(IDC_TIMELINE_STRIP);
  const RECT listPlace = Place(IDC_RECORD_LIST);
  EXPECT_GE(stripPlace.bottom - stripPlace.top, TimelineStrip::kHeight);
  EXPECT_LE(stripPlace.bottom, listPlace.top);
  EXPECT_EQ(stripPlace.right - stripPlace.left, listPlace.right - listPlace.left);
  ASSERT_GT(Dialog().Timeline().Bars().size(), 6u);

  const std::size_t bar = Dialog().Timeline().Bars().size() - 3;
  const uint32_t record = Dialog().Timeline().Histogram().buckets[bar].firstRecord;
  Mouse(WM_LBUTTONDOWN, Middle(bar));
  Mouse(WM_LBUTTONUP, Middle(bar));
  Pump();
  EXPECT_EQ(FocusedRow(), static_cast<int64_t>(record));

  const uint32_t first = Dialog().Timeline().Histogram().buckets[2].firstRecord;
  const uint32_t end = Dialog().Timeline().Histogram().buckets[6].firstRecord;
  Mouse(WM_LBUTTONDOWN, Middle(2));
  Mouse(WM_MOUSEMOVE, Middle(5));
  Mouse(WM_LBUTTONUP, Middle(5));
  Pump();
  const std::vector<int64_t> selected = SelectedRows();
  ASSERT_EQ(selected.size(), end - first);
  EXPECT_EQ(selected.front(), first);
  EXPECT_EQ(selected.back(), end - 1);

  // View > Timeline hides the strip and the list takes its place; again brings it back.
  Command(ID_VIEW_TIMELINE);
  EXPECT_FALSE(IsWindowVisible(strip));
  EXPECT_LT(Place(IDC_RECORD_LIST).top, listPlace.top);
  Command(ID_VIEW_TIMELINE);
  EXPECT_TRUE(IsWindowVisible(strip));
  EXPECT_EQ(Place(IDC_RECORD_LIST).top, listPlace.top);
}

TEST_F(StatsTest, ADoubleClickInTopValuesFlagsTheValueAndCtrlUnflagsIt) {
  Start(file_.path());
  Command(ID_VIEW_TOP_VALUES);
  win::TopValuesWindow* values = Dialog().TopValues();
  ASSERT_NE(values, nullptr);
  ASSERT_TRUE(values->Visible());
  const HWND window = values->Handle();
  // Event Id over all records (no flag yet).
  EXPECT_EQ(SendDlgItemMessageW(window, IDC_TOP_VALUES_RECORDS, CB_GETCURSEL, 0, 0),
            static_cast<LRESULT>(TopValueRecords::kAll));
  SendDlgItemMessageW(window, IDC_TOP_VALUES_FIELD, CB_SETCURSEL, 1, 0);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_TOP_VALUES_FIELD, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_TOP_VALUES_FIELD)));
  const HWND table = GetDlgItem(window, IDC_TOP_VALUES_TABLE);
  ASSERT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), 50);
  int row = -1;
  for (int i = 0; i < 50; ++i) {
    wchar_t text[32] = L"";
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessageW(table, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (std::wstring(text) == L"135") {
      row = i;
    }
  }
  ASSERT_GE(row, 0);
  DoubleClickRow(table, row);
  EXPECT_EQ(Dialog().Session().Flags().Count(), 20u);
  EXPECT_TRUE(Dialog().Session().Flags().Contains(35));
  DoubleClickRow(table, row, true);
  EXPECT_EQ(Dialog().Session().Flags().Count(), 0u);
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Dialog().Session().Flags().Count(), 20u);

  // The keyboard alone: Enter on the selected value does what a double-click does.
  Click(IDC_CLEAR_FLAGS);
  ASSERT_EQ(Dialog().Session().Flags().Count(), 0u);
  LVITEMW selected{};
  selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(table, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&selected));
  NMHDR enter{};
  enter.hwndFrom = table;
  enter.idFrom = IDC_TOP_VALUES_TABLE;
  enter.code = NM_RETURN;
  SendMessageW(window, WM_NOTIFY, IDC_TOP_VALUES_TABLE, reinterpret_cast<LPARAM>(&enter));
  EXPECT_EQ(Dialog().Session().Flags().Count(), 20u);
  EXPECT_TRUE(Dialog().Session().Flags().Contains(35));
}

}  // namespace
}  // namespace pelmora::test
