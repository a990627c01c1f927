// The Windows main window driven by messages: open, flag, flagged-only view, navigation, copy,
// recent files, double-click, Esc and close, About from the system menu.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logmodel/export_text.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/command_table.h"
#include "session/control_table.h"
#include "window_fixture.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

// Builds what Copy should leave on the clipboard: the export header, then one export line per
// index in the given order, each read from a fresh load of the file. EXPECT_TRUE stands here
// because gtest's fatal assertions fit only functions returning void.
std::string ExpectedCopy(const std::string& path, const std::vector<uint32_t>& recordIndices) {
  OpenLog log;
  EXPECT_TRUE(log.LoadRecords(path.c_str()));
  std::string text(kExportHeader);
  for (const uint32_t index : recordIndices) {
    AppendExportLine(text, log.Records()[index], log.TimeBase());
  }
  return text;
}

class MainWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    file_.WriteRecords(NumberedRecords(1000, 1000));
  }
  // Index 3 of the field combo is Event Id, as the double-click test also shows, so Flag acts on
  // that field and the typed value.
  void FlagEvent(const std::string& value) {
    ChooseField(3);  // Event Id
    SetText(IDC_CONTAINING, value);
    Click(IDC_FLAG);
  }
  TempLogFile file_{"window log.pmlog"};
};

// A start path is opened at once. The title is the file name before the program name, every record
// becomes a row, the field combo rests on index 6, the list holds the focus and the path takes
// recent slot 0.
TEST_F(MainWindowTest, OpensTheStartPathAndTitlesTheWindow) {
  ASSERT_NE(Start(file_.path()), nullptr);
  EXPECT_EQ(Title(), "window log.pmlog PelmoraLog");
  EXPECT_EQ(ListCount(), 1000);
  EXPECT_EQ(FieldIndex(), 6);  // Description
  EXPECT_EQ(GetFocus(), List());
  EXPECT_EQ(RecentSlot(0), file_.path());
}

TEST_F(MainWindowTest, ControlsCarryTheTemplateTexts) {
  Start();
  EXPECT_EQ(Title(), "PelmoraLog");
  EXPECT_EQ(Text(IDC_FLAG), "Fla&g");
  EXPECT_EQ(Text(IDC_FLAGGED_ONLY), "&Show Flagged Items Only");
  EXPECT_EQ(Text(IDC_FIRST_FLAGGED), "|<");
  EXPECT_EQ(Text(IDC_LAST_FLAGGED), ">|");
  EXPECT_EQ(Text(IDC_CLEAR_FLAGS), "&Clear Flags");
  // DM_GETDEFID answers DC_HASDEFID in the high word and the id in the low word, so Enter in the
  // window presses Flag.
  EXPECT_EQ(SendMessageA(Item(IDC_FIELD_COMBO), CB_GETCOUNT, 0, 0), 8);
  EXPECT_EQ(SendMessageA(Window(), DM_GETDEFID, 0, 0), MAKELRESULT(IDC_FLAG, DC_HASDEFID));
  // A fresh profile: "Open ...", "Open Folder...", "Export..." and the separator, and no
  // placeholder entries.
  const std::vector<std::string> items = FileMenuItems();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], "&Open ...\tCtrl+O");
  EXPECT_EQ(items[1], "Open Fol&der...\tCtrl+Shift+O");
  EXPECT_EQ(items[2], "&Export...\tCtrl+E");
  for (const std::string& item : items) {
    EXPECT_EQ(item.rfind("last", 0), std::string::npos) << item;
    EXPECT_NE(item, "Last");
  }
}

// The resource script is the Windows form of the session's command and control tables.
TEST_F(MainWindowTest, MenusKeysTextsAndTabOrderAreTheSessionTables) {
  Start();
  const HMENU bar = GetMenu(Window());
  ASSERT_NE(bar, nullptr);
  // Top-level menus are matched by position, so the bar's order must equal the order of
  // kMenuTitles.
  for (std::size_t i = 0; i < kMenuTitles.size(); ++i) {
    char title[64] = "";
    GetMenuStringA(bar, static_cast<UINT>(i), title, sizeof(title), MF_BYPOSITION);
    EXPECT_EQ(std::string(title), kMenuTitles[i]);
  }
  const HACCEL table =
      LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCELERATORS));
  // The first call, with a null buffer, returns the number of entries; the second fills a vector
  // of that size.
  std::vector<ACCEL> keys(static_cast<std::size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
  CopyAcceleratorTableA(table, keys.data(), static_cast<int>(keys.size()));
  // hasKey turns a session key chord into the accelerator expected in the table. Named keys map to
  // their VK_ codes, and any other key value is used unchanged. Each modifier adds its flag to
  // FVIRTKEY. FNOINVERT is masked off before comparing, and the command id must match too.
  const auto hasKey = [&keys](const KeyChord& chord, int id) {
    WORD key = static_cast<WORD>(chord.key);
    switch (static_cast<NamedKey>(chord.key)) {
      case NamedKey::kF1:
        key = VK_F1;
        break;
      case NamedKey::kF3:
        key = VK_F3;
        break;
      case NamedKey::kF4:
        key = VK_F4;
        break;
      case NamedKey::kF5:
        key = VK_F5;
        break;
      case NamedKey::kInsert:
        key = VK_INSERT;
        break;
      case NamedKey::kNone:
        break;
    }
    BYTE flags = FVIRTKEY;
    flags |= Has(chord.modifiers, Modifiers::kControl) ? FCONTROL : 0;
    flags |= Has(chord.modifiers, Modifiers::kShift) ? FSHIFT : 0;
    flags |= Has(chord.modifiers, Modifiers::kAlt) ? FALT : 0;
    for (const ACCEL& accel : keys) {
      if (accel.key == key && (accel.fVirt & ~FNOINVERT) == flags && accel.cmd == id) {
        return true;
      }
    }
    return false;
  };
  // Each command must be on the menu bar under its id. Its text is the label, followed by a tab
  // and the key text only when the command has a key.
  for (const CommandSpec& entry : kCommands) {
    char label[128] = "";
    ASSERT_GT(GetMenuStringA(bar, static_cast<UINT>(entry.id), label, sizeof(label), MF_BYCOMMAND),
              0)
        << entry.label;
    const std::string keyText = KeyChordText(entry.key);
    EXPECT_EQ(std::string(label),
              std::string(entry.label) + (keyText.empty() ? "" : "\t" + keyText));
    // Alt+F4 is the system's; every other key is in the accelerator table.
    if (entry.key.key != 0 && entry.id != command::kExit) {
      EXPECT_TRUE(hasKey(entry.key, entry.id)) << entry.label;
    }
    if (entry.otherKey.key != 0) {
      EXPECT_TRUE(hasKey(entry.otherKey, entry.id)) << entry.label;
    }
  }
  // GetNextDlgTabItem walks forward from the table's first control, so each step checks that the
  // next tab stop is the next entry. A text is compared only where the table gives one.
  HWND control = Item(kControlsInTabOrder.front().id);
  for (const ControlSpec& entry : kControlsInTabOrder) {
    EXPECT_EQ(GetDlgCtrlID(control), entry.id);
    if (!entry.text.empty()) {
      EXPECT_EQ(Text(entry.id), entry.text);
    }
    control = GetNextDlgTabItem(Window(), control, FALSE);
  }
}

// Twenty records are flagged, but all 1000 rows stay. Next with no cursor selects 35 and Last
// selects 985. Next at 985 finds nothing and leaves the selection, and Previous steps back 50 to
// 935. In the flagged-only view the buttons work on rows, so First and Last select rows 0 and 19.
TEST_F(MainWindowTest, FlagThenFlaggedOnlyShowsTheMatchesAndNavigationSelectsThem) {
  Start(file_.path());
  FlagEvent("135");
  EXPECT_EQ(Dialog().Session().Flags().Count(), 20u);
  EXPECT_EQ(ListCount(), 1000);  // flags do not filter

  Click(IDC_NEXT_FLAGGED);  // from no cursor to the first flagged record
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{35});
  Click(IDC_LAST_FLAGGED);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{985});
  EXPECT_EQ(FocusedRow(), 985);
  Click(IDC_NEXT_FLAGGED);  // at the last one: nothing moves
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{985});
  Click(IDC_PREVIOUS_FLAGGED);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{935});

  Click(IDC_FLAGGED_ONLY);
  EXPECT_EQ(IsDlgButtonChecked(Window(), IDC_FLAGGED_ONLY), BST_CHECKED);
  EXPECT_EQ(ListCount(), 20);
  Click(IDC_FIRST_FLAGGED);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{0});
  Click(IDC_LAST_FLAGGED);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{19});

  Click(IDC_FLAGGED_ONLY);
  EXPECT_EQ(ListCount(), 1000);
}

TEST_F(MainWindowTest, CopyPutsTheSelectedRecordsOnTheClipboardInRowOrder) {
  Start(file_.path());
  // Home focuses row 0, and each Shift+Down extends the selection by one row, giving rows 0, 1 and
  // 2.
  KeyToList(VK_HOME);
  KeyToList(VK_DOWN, false, true);
  KeyToList(VK_DOWN, false, true);  // rows 0..2
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{0, 1, 2}));
  EmptyTheClipboard();
  Command(ID_EDIT_COPY);
  EXPECT_EQ(ClipboardText(), ExpectedCopy(file_.path(), {0, 1, 2}));
  EXPECT_TRUE(messages_.empty());

  // Flagged-only: row 0 is the first flagged record, not record 0.
  FlagEvent("135");
  Click(IDC_FLAGGED_ONLY);
  Click(IDC_FIRST_FLAGGED);
  Command(ID_EDIT_COPY);
  EXPECT_EQ(ClipboardText(), ExpectedCopy(file_.path(), {35}));
}

TEST_F(MainWindowTest, CopyWithNothingSelectedGivesTheHeaderLineAlone) {
  Start(file_.path());
  Command(ID_EDIT_COPY);
  EXPECT_EQ(ClipboardText(), "Time,Thread,Object,Event,IP,MessageId,Description\r\n");
}

TEST_F(MainWindowTest, AKnownRecordIsCopiedAsItsFieldsSeparatedByCommaAndTwoBlanks) {
  TempLogFile one("one.pmlog");
  // INT32_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  // End selects the last record. The expected text starts after the header's CRLF: the empty IP
  // stays a blank field, and "a, b" keeps its own comma unquoted.
  one.WriteRecords({MakeRecord(0, 7, -1, 135, "10.0.0.1", "", "x"),
                    MakeRecord(59, -2147483647 - 1, 0, 1, "", "m@x", "a, b")});
  Start(one.path());
  KeyToList(VK_END);
  Command(ID_EDIT_COPY);
  const std::optional<std::string> text = ClipboardText();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(text->find("\r\n") + 2),
            "00:00:59,  -2147483648,  0,  1,  ,  m@x,  a, b\r\n");
}

TEST_F(MainWindowTest, ClickShiftClickAndControlClickSelectLikeADesktopList) {
  Start(file_.path());
  // Click 1, then Shift+click 4, selects rows 1 to 4. Ctrl+click 2 removes row 2 alone, leaving 1,
  // 3 and 4. Ctrl+A in the list selects all 1000 rows.
  ClickRow(1);
  ClickRow(4, false, true);
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{1, 2, 3, 4}));
  ClickRow(2, true, false);
  EXPECT_EQ(SelectedRows(), (std::vector<int64_t>{1, 3, 4}));
  KeyToList('A', true);
  EXPECT_EQ(SendMessageA(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1000);
}

TEST_F(MainWindowTest, DoubleClickOnAnEventCellFillsTheSearchControls) {
  Start(file_.path());
  // The NM_DBLCLK notice goes straight to the window, as the list would send it. Sub-item 4 is the
  // Event column, so row 35 sets the field combo to 3 and Containing to that record's event, 135.
  NMITEMACTIVATE click{};
  click.hdr = {List(), IDC_RECORD_LIST, NM_DBLCLK};
  click.iItem = 35;
  click.iSubItem = 4;  // Event
  SendMessageA(Window(), WM_NOTIFY, IDC_RECORD_LIST, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(FieldIndex(), 3);
  EXPECT_EQ(Text(IDC_CONTAINING), "135");

  click.iSubItem = 1;  // Time: nothing changes
  click.iItem = 0;
  SendMessageA(Window(), WM_NOTIFY, IDC_RECORD_LIST, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(FieldIndex(), 3);
  EXPECT_EQ(Text(IDC_CONTAINING), "135");
}

TEST_F(MainWindowTest, TypingInTheListStartsTheSearchTextInsteadOfJumping) {
  Start(file_.path());
  KeyToList(VK_END);
  // A printable character typed in the list lands in Containing and moves the focus there. The
  // list does not jump, and the focused row stays 999 where End put it.
  SendMessageA(List(), WM_CHAR, 's', 1);
  Pump();
  EXPECT_EQ(Text(IDC_CONTAINING), "s");
  EXPECT_EQ(GetFocus(), Item(IDC_CONTAINING));
  EXPECT_EQ(FocusedRow(), 999);
}

TEST_F(MainWindowTest, OpeningAnotherFileUnchecksFlaggedOnlyAndDropsTheFlags) {
  TempLogFile other("other.pmlog");
  other.WriteRecords(NumberedRecords(10, 1000));
  Start(file_.path());
  FlagEvent("135");
  Click(IDC_FLAGGED_ONLY);
  // Opening a second file unchecks Show Flagged Items Only, drops the flags and shows its 10
  // records. The new path takes slot 0, and the old one moves to slot 1.
  Dialog().OpenLogFile(other.path());
  Pump();
  EXPECT_EQ(IsDlgButtonChecked(Window(), IDC_FLAGGED_ONLY), BST_UNCHECKED);
  EXPECT_EQ(ListCount(), 10);
  EXPECT_TRUE(Dialog().Session().Flags().Empty());
  EXPECT_EQ(Title(), "other.pmlog PelmoraLog");
  EXPECT_EQ(RecentSlot(0), other.path());
  EXPECT_EQ(RecentSlot(1), file_.path());
  // The menu lists the newest first, by file name.
  const std::vector<std::string> items = FileMenuItems();
  ASSERT_GE(items.size(), 6u);
  EXPECT_EQ(items[4], "other.pmlog");
  EXPECT_EQ(items[5], "window log.pmlog");
  // Choosing the second entry opens the file its slot holds.
  Command(ID_FILE_MRU_FIRST + 1);
  EXPECT_EQ(Title(), "window log.pmlog PelmoraLog");
  EXPECT_EQ(ListCount(), 1000);
}

TEST_F(MainWindowTest, AFileThatCannotBeOpenedIsReportedAndTheOpenLogStays) {
  Start(file_.path());
  Dialog().OpenLogFile(file_.directory() + "\\missing.pmlog");
  Pump();
  // The failure is one message naming the file. The title, the rows and slot 0 stay, and the
  // missing path never enters the recent list, so slot 1 is empty.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("missing.pmlog"), std::string::npos) << messages_[0];
  EXPECT_EQ(Title(), "window log.pmlog PelmoraLog");
  EXPECT_EQ(ListCount(), 1000);
  EXPECT_EQ(RecentSlot(0), file_.path());
  EXPECT_EQ(RecentSlot(1), "");
}

TEST_F(MainWindowTest, EscapeKeepsTheWindowAndCloseEndsIt) {
  Start(file_.path());
  Command(IDCANCEL);  // what the dialog manager sends for Esc
  EXPECT_TRUE(IsWindow(Window()));
  SendMessageA(Window(), WM_CLOSE, 0, 0);  // the close box and Alt+F4
  Pump();
  EXPECT_FALSE(IsWindow(Window()));
}

TEST_F(MainWindowTest, FileExitEndsTheWindow) {
  Start(file_.path());
  const std::vector<std::string> items = FileMenuItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back(), "E&xit\tAlt+F4");
  Command(ID_FILE_EXIT);
  EXPECT_FALSE(IsWindow(Window()));
}

TEST_F(MainWindowTest, SystemMenuCommandsSixteenToThirtyOneOpenTheAboutBox) {
  Start();
  // seen is static because the timer callback is a lambda without captures, the only kind that
  // converts to TIMERPROC. It is reset because a static keeps its value between runs.
  static bool seen = false;
  seen = false;
  // The box is modal: a timer finds it, checks it and presses OK.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    if (HWND about = FindWindowA(nullptr, "About PelmoraLog"); about != nullptr) {
      char version[64] = "";
      GetDlgItemTextA(about, IDC_ABOUT_VERSION, version, sizeof(version));
      seen = std::string(version) == "PelmoraLog Version 4.1";
      SendMessageA(about, WM_COMMAND, IDOK, 0);
    }
  });
  // SendMessageA returns only after the modal About box closes, and its loop dispatches the thread
  // timer that presses OK. The low four bits of a WM_SYSCOMMAND code belong to the system, so
  // setting 0x5 checks that the window masks them off.
  SendMessageA(Window(), WM_SYSCOMMAND, IDM_ABOUTBOX | 0x5, 0);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(seen);
  // The entry is on the system menu, after a separator.
  HMENU system = GetSystemMenu(Window(), FALSE);
  const int count = GetMenuItemCount(system);
  char text[64] = "";
  GetMenuStringA(system, IDM_ABOUTBOX, text, sizeof(text), MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), "&About PelmoraLog...");
  EXPECT_EQ(GetMenuItemID(system, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
}

TEST_F(MainWindowTest, ResizingStoresThePlacementThatTheNextWindowRestores) {
  Start(file_.path());
  MoveWindow(Window(), 50, 60, 700, 500, TRUE);
  Pump();
  // The window goes; its placement stays in the settings.
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  Pump();
  Start();
  RECT frame{};
  GetWindowRect(Window(), &frame);
  EXPECT_EQ(frame.left, 50);
  EXPECT_EQ(frame.top, 60);
  EXPECT_EQ(frame.right - frame.left, 700);
  EXPECT_EQ(frame.bottom - frame.top, 500);
  // The list keeps equal gaps to the left and right edges, and to the status bar below it,
  // which runs along the bottom edge.
  RECT list{};
  GetWindowRect(List(), &list);
  EXPECT_EQ(frame.right - list.right, list.left - frame.left);
  RECT client{};
  GetClientRect(Window(), &client);
  POINT origin{0, 0};
  ClientToScreen(Window(), &origin);
  RECT status{};
  GetWindowRect(Item(IDC_STATUS_BAR), &status);
  EXPECT_EQ(status.top - list.bottom, list.left - origin.x);
  EXPECT_EQ(status.bottom, origin.y + client.bottom);
  EXPECT_EQ(status.right - status.left, client.right);
}

// The least size follows the dialog's font: the controls are laid out in dialog units too.
TEST_F(MainWindowTest, SizingBelowTheLeastSizeIsHeldThereWithEveryButtonInside) {
  Start(file_.path());
  // MapDialogRect gives the pixel size of kMinimumClientDu for this window's font.
  RECT least{0, 0, kMinimumClientDu.width, kMinimumClientDu.height};
  ASSERT_TRUE(MapDialogRect(Window(), &least));
  RECT status{};
  GetWindowRect(Item(IDC_STATUS_BAR), &status);
  const int statusHeight = status.bottom - status.top;
  ASSERT_GT(statusHeight, 0);
  const auto sizeTo = [this](int width, int height) {
    SetWindowPos(Window(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    RECT frame{};
    GetWindowRect(Window(), &frame);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
  };
  // Asked smaller both ways: exactly the least client area above the status bar. (The sizes
  // asked below stay inside the null display of the tests, which bounds the largest size.)
  const SIZE leastFrame = sizeTo(10, 10);
  RECT client{};
  GetClientRect(Window(), &client);
  EXPECT_EQ(client.right, least.right);
  // The timeline strip above the list (and its gap) comes on top of the least room.
  RECT strip{};
  GetWindowRect(Item(IDC_TIMELINE_STRIP), &strip);
  RECT listPlace{};
  GetWindowRect(List(), &listPlace);
  EXPECT_GE(strip.bottom - strip.top, TimelineStrip::kHeight);
  // The least client height is the least room, plus the status bar, plus the strip with its gap
  // (measured as the list's top minus the strip's top).
  EXPECT_EQ(client.bottom, least.bottom + statusHeight + (listPlace.top - strip.top));
  // Each axis is clamped on its own. For example, 1000 by 60 keeps its width of 1000 but is raised
  // to the least height. At every size, each checked control must stay inside the client area and
  // above the status bar.
  for (const SIZE asked : {SIZE{100, 80}, SIZE{300, 700}, SIZE{1000, 60}, SIZE{10, 10}}) {
    const SIZE frame = sizeTo(asked.cx, asked.cy);
    EXPECT_EQ(frame.cx, std::max(asked.cx, leastFrame.cx)) << asked.cx;
    EXPECT_EQ(frame.cy, std::max(asked.cy, leastFrame.cy)) << asked.cy;
    GetClientRect(Window(), &client);
    POINT origin{0, 0};
    ClientToScreen(Window(), &origin);
    GetWindowRect(Item(IDC_STATUS_BAR), &status);
    for (const int id : {IDC_CLEAR_FLAGS, IDC_LAST_FLAGGED, IDC_FLAG, IDC_RECORD_LIST}) {
      RECT control{};
      GetWindowRect(Item(id), &control);
      EXPECT_GE(control.left, origin.x) << id;
      EXPECT_LE(control.right, origin.x + client.right) << id << " asked " << asked.cx;
      EXPECT_LE(control.bottom, status.top) << id << " asked " << asked.cy;
    }
    // The list keeps room for rows.
    RECT list{};
    GetWindowRect(List(), &list);
    EXPECT_GT(list.bottom - list.top, 2 * statusHeight) << asked.cy;
  }
}

TEST_F(MainWindowTest, AMoveAloneIsStoredAndMaximisedComesBackOverTheNormalRectangle) {
  Start();
  MoveWindow(Window(), 50, 60, 700, 500, TRUE);
  // SWP_NOSIZE makes this second change a move alone. The restored rectangle must therefore show
  // 80, 90 with the earlier 700 by 500 size.
  SetWindowPos(Window(), nullptr, 80, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ShowWindow(Window(), SW_MAXIMIZE);
  Pump();
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  Pump();
  Start();
  // Closed while maximised, the window comes back maximised. SW_RESTORE then shows the normal
  // rectangle stored beneath it.
  EXPECT_TRUE(IsZoomed(Window()));
  ShowWindow(Window(), SW_RESTORE);
  Pump();
  RECT frame{};
  GetWindowRect(Window(), &frame);
  EXPECT_EQ(frame.left, 80);
  EXPECT_EQ(frame.top, 90);
  EXPECT_EQ(frame.right - frame.left, 700);
  EXPECT_EQ(frame.bottom - frame.top, 500);
  // Closed shown normally: the next start is not maximised.
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  Pump();
  Start();
  EXPECT_FALSE(IsZoomed(Window()));
}

}  // namespace
}  // namespace pelmora::test
