// The record list's context menu in the Windows window: WM_CONTEXTMENU from the keyboard (lParam
// -1) opens at the focused row, from the mouse on the cell under it, and the item chosen reaches
// the session.
#include <windows.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/wide_text.h"
#include "window_fixture.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

class CellMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Record i: second 1000 + i, Thread i % 7, Event 100 + i % 50, MessageId "id<i>".
    file_.WriteRecords(NumberedRecords(1000, 1000));
  }

  // Answers the next menu with the item labelled `choice` (none when empty), keeping its labels
  // and where it opened, in the list's client coordinates.
  void AnswerMenu(const std::string& choice) {
    Dialog().SetMenuTracker([this, choice](HMENU menu, POINT screen) -> UINT {
      ScreenToClient(List(), &screen);
      shownAt_ = screen;
      labels_.clear();
      UINT answer = 0;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        if (GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION) == 0) {
          continue;  // a separator
        }
        labels_.push_back(Utf8FromWide(text));
        if (labels_.back() == choice) {
          answer = GetMenuItemID(menu, i);
        }
      }
      return answer;
    });
  }

  TempLogFile file_{"cell menu.pmlog"};
  std::vector<std::string> labels_;
  POINT shownAt_{-1, -1};
};

TEST_F(CellMenuTest, TheKeyboardsMenuOpensAtTheFocusedRowAndTraces) {
  Start(file_.path());
  ClickRow(3);  // MessageId "id3", Thread 3
  const win::RecordListWindow* list = Dialog().List();
  ASSERT_NE(list, nullptr);
  AnswerMenu("T&race This Message");
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), -1);

  EXPECT_EQ(labels_, (std::vector<std::string>{
                         "Flag Records with This &Thread Id", "Flag Records with This &Object Id",
                         "Flag Records with This &Event Id", "Flag Records with This &IP Address",
                         "Flag Records with This &MessageId", "T&race This Message", "&Note..."}));
  EXPECT_EQ(shownAt_.y, list->HeaderHeight() + 4 * list->RowHeight());
  // Thread 3 from record 3 on, up to its next connection (record 150, Event 100): 3, 10 ... 143.
  EXPECT_EQ(Dialog().Session().Flags().Count(), 21u);
  EXPECT_TRUE(Dialog().Session().Flags().Contains(143));
  EXPECT_FALSE(Dialog().Session().Flags().Contains(150));
  EXPECT_EQ(StatusText(0).rfind("21 records flagged by tracing message 'id3' in ", 0), 0u)
      << StatusText(0);
}

TEST_F(CellMenuTest, TheMenuKeyAndShiftF10OpenOneMenuEach) {
  Start(file_.path());
  ClickRow(3);
  SetFocus(List());
  int menus = 0;
  Dialog().SetMenuTracker([&menus](HMENU, POINT) -> UINT {
    ++menus;
    return 0;
  });
  PressKey(VK_APPS);
  EXPECT_EQ(menus, 1);
  PressKey(VK_F10, false, true);
  EXPECT_EQ(menus, 2);
  PressKey(VK_F10);  // without Shift it stays the menu bar's key
  EXPECT_EQ(menus, 2);
}

TEST_F(CellMenuTest, ARightClickOffersTheCellsValueAndNoChoiceChangesNothing) {
  Start(file_.path());
  const win::RecordListWindow* list = Dialog().List();
  ASSERT_NE(list, nullptr);
  int x = 0;
  while (x < 2000 && list->ColumnAt(x) != 2) {  // the Thread column
    ++x;
  }
  POINT cell{x + 2, list->HeaderHeight() + 5 * list->RowHeight() + list->RowHeight() / 2};
  ClientToScreen(List(), &cell);
  AnswerMenu("");
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()),
               MAKELPARAM(cell.x, cell.y));
  EXPECT_EQ(labels_,
            (std::vector<std::string>{
                "&Flag Records with This Thread Id", "&Unflag Records with This Thread Id",
                "&Keep Flagged Records with This Thread Id", "T&race This Message", "&Note..."}));
  EXPECT_TRUE(Dialog().Session().Steps().empty());

  AnswerMenu("&Flag Records with This Thread Id");
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()),
               MAKELPARAM(cell.x, cell.y));
  EXPECT_EQ(Dialog().Session().Flags().Count(), 143u);  // Thread 5: 5, 12 ... 999
  EXPECT_EQ(StatusText(0).rfind("143 records matched Thread Id '5' in ", 0), 0u) << StatusText(0);
}

TEST_F(CellMenuTest, ANoteFromEditNoteOrTheMenuGoesOnTheRowsRecord) {
  Start(file_.path());
  ClickRow(3);
  const std::wstring greek = L"\u03C0\u03C1\u03CE\u03C4\u03B7 \u0130\u011F\u0064\u0131r";
  AnswerDialog("Note on Record 3", [&greek](HWND dialog) {
    SetDlgItemTextW(dialog, IDC_NOTE_TEXT, greek.c_str());
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(ID_EDIT_NOTE);
  EXPECT_EQ(StatusText(0), "Note added to record 3.");
  const std::string* note = Dialog().Session().Rows().RowNote(3);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(*note, Utf8FromWide(greek));

  // The menu's Note... opens on the note there; Cancel keeps it, an empty text removes it.
  std::wstring shown;
  AnswerDialog("Note on Record 3", [&shown](HWND dialog) {
    wchar_t text[128] = {};
    GetDlgItemTextW(dialog, IDC_NOTE_TEXT, text, 128);
    shown = text;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  AnswerMenu("&Note...");
  SendMessageW(Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), -1);
  EXPECT_EQ(shown, greek);
  EXPECT_NE(Dialog().Session().Rows().RowNote(3), nullptr);
  AnswerDialog("Note on Record 3", [](HWND dialog) {
    SetDlgItemTextW(dialog, IDC_NOTE_TEXT, L"");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  PressKey('M', true);
  EXPECT_EQ(StatusText(0), "Note removed from record 3.");
  EXPECT_EQ(Dialog().Session().Rows().RowNote(3), nullptr);
}

}  // namespace
}  // namespace pelmora::test
