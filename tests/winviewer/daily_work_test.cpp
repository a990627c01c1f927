// The Windows window's daily-work features driven by messages: the status bar, the menu keys,
// F3 and Shift+F3, Go to and the export through their dialogs, the tint of flagged rows and the
// flag marks on the scroll bar.
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logmodel/export_text.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/flag_tint.h"
#include "session/number_text.h"
#include "session/record_rows.h"
#include "window_fixture.h"
#include "winviewer/record_list_window.h"
#include "winviewer/record_row_painter.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DailyWorkTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    file_.WriteRecords(NumberedRecords(1000, 3600));
  }
  void Flag(int field, const std::string& value) {
    ChooseField(field);
    SetText(IDC_CONTAINING, value);
    Click(IDC_FLAG);
  }
  win::RecordListWindow& ListWindow() { return *win::RecordListWindow::FromHandle(List()); }
  TempLogFile file_{"daily.pmlog"};
};

TEST_F(DailyWorkTest, TheStatusBarShowsCountsFocusAndTheLastSearch) {
  Start();
  EXPECT_EQ(StatusText(2), "No log open");
  Dialog().OpenLogFile(file_.path());
  Pump();
  const DigitGrouping grouping = LocaleDigitGrouping();
  const std::string thousand = GroupedNumber(1000, grouping);
  EXPECT_EQ(StatusText(2).rfind(thousand + " records", 0), 0u) << StatusText(2);
  EXPECT_NE(StatusText(2).find("0 flagged"), std::string::npos) << StatusText(2);

  Flag(3, "135");  // Event Id
  EXPECT_EQ(StatusText(0).rfind("20 records matched Event Id '135' in ", 0), 0u) << StatusText(0);
  EXPECT_NE(StatusText(2).find("20 flagged"), std::string::npos) << StatusText(2);

  ClickRow(3);
  // The session's UTF-8 separator; the date, as a log of several days needs it.
  EXPECT_EQ(StatusText(1), "Record 3 \xC2\xB7 1970-01-01 01:00:03");
  EXPECT_NE(StatusText(2).find("1 selected"), std::string::npos) << StatusText(2);
  ClickRow(5, false, true);
  EXPECT_NE(StatusText(2).find("3 selected"), std::string::npos) << StatusText(2);
  EXPECT_EQ(StatusText(1).rfind("Record 5 ", 0), 0u) << StatusText(1);
}

TEST_F(DailyWorkTest, AFailedOpenLeavesItsReasonInTheStatusBar) {
  Start(file_.path());
  Dialog().OpenLogFile(file_.directory() + "\\missing.pmlog");
  Pump();
  EXPECT_EQ(StatusText(0).rfind("Cannot open ", 0), 0u) << StatusText(0);
  EXPECT_NE(StatusText(0).find("missing.pmlog"), std::string::npos) << StatusText(0);
  // The open log and its counts stay.
  EXPECT_EQ(StatusText(2).rfind(GroupedNumber(1000, LocaleDigitGrouping()) + " records", 0), 0u);
}

TEST_F(DailyWorkTest, F3AndShiftF3StepFromTheFocusedRowToTheFlags) {
  Start(file_.path());
  Flag(3, "135");
  ClickRow(0);
  PressKey(VK_F3);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{35});
  EXPECT_EQ(GetFocus(), List());
  PressKey(VK_F3);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{85});
  PressKey(VK_F3, false, true);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{35});
  // From a row chosen by hand between two flags, the next one after it.
  SendMessageA(List(), LVM_ENSUREVISIBLE, 60, FALSE);
  const int64_t row60 = 60 - static_cast<int64_t>(ListWindow().TopRow());
  ClickRow(row60);
  ASSERT_EQ(FocusedRow(), 60);
  PressKey(VK_F3);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{85});
  SendMessageA(List(), LVM_ENSUREVISIBLE, 60, FALSE);
  ClickRow(60 - static_cast<int64_t>(ListWindow().TopRow()));
  PressKey(VK_F3, false, true);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{35});
}

TEST_F(DailyWorkTest, MenuKeysSelectAllCopyAndFindWhereverTheFocusIs) {
  Start(file_.path());
  Flag(3, "135");
  Click(IDC_FLAGGED_ONLY);
  ASSERT_EQ(ListCount(), 20);
  SetFocus(List());
  PressKey('A', true);
  EXPECT_EQ(SelectedRows().size(), 20u);
  EmptyTheClipboard();
  PressKey('C', true);
  std::vector<uint32_t> flagged;
  for (uint32_t i = 35; i < 1000; i += 50) {
    flagged.push_back(i);
  }
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file_.path().c_str()));
  std::string expected(kExportHeader);
  for (const uint32_t index : flagged) {
    AppendExportLine(expected, log.Records()[index], log.TimeBase());
  }
  EXPECT_EQ(ClipboardText(), expected);

  // Ctrl+F: the Containing box with its text selected, ready to be typed over.
  PressKey('F', true);
  const HWND edit = Item(IDC_CONTAINING);
  EXPECT_EQ(GetFocus(), edit);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  // There Ctrl+A and Ctrl+C are the text box's: the rows and the clipboard stay as they were.
  SendMessageA(List(), LVM_ENSUREVISIBLE, 0, FALSE);
  ClickRow(0);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 1);
  PressKey('A', true);
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end - start, 3u);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{0});
  PressKey('C', true);
  EXPECT_EQ(ClipboardText(), "135");
}

TEST_F(DailyWorkTest, AltF4ClosesTheWindow) {
  Start(file_.path());
  SetFocus(List());
  MSG event{};
  event.hwnd = List();
  event.message = WM_SYSKEYDOWN;
  event.wParam = VK_F4;
  event.lParam = 1 | (1 << 29);  // Alt held
  if (!Dialog().TranslateKeys(event)) {
    TranslateMessage(&event);
    DispatchMessageA(&event);
  }
  Pump();
  EXPECT_FALSE(IsWindow(Window()));
}

TEST_F(DailyWorkTest, GoToFromCtrlGSelectsTheRecordAndRemembersTheText) {
  Start(file_.path());
  AnswerDialog("Go To", [](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_GOTO_TARGET, "640");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  PressKey('G', true);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{640});
  EXPECT_EQ(FocusedRow(), 640);
  EXPECT_EQ(GetFocus(), List());
  const win::RecordListWindow& list = ListWindow();
  EXPECT_LE(list.TopRow(), 640u);
  EXPECT_GT(list.TopRow() + list.FullyVisibleRowCount(), 640u);
  // The session's separator, read back as UTF-8 like every text of the window.
  EXPECT_EQ(StatusText(0).rfind("Went to record 640 \xC2\xB7 01:10:40", 0), 0u) << StatusText(0);

  // The box opens with the last text; a time goes to the first record at that time.
  std::string shown;
  AnswerDialog("Go To", [&shown](HWND dialog) {
    char text[64] = "";
    GetDlgItemTextA(dialog, IDC_GOTO_TARGET, text, sizeof(text));
    shown = text;
    SetDlgItemTextA(dialog, IDC_GOTO_TARGET, "01:05:00");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(ID_EDIT_GOTO);
  EXPECT_EQ(shown, "640");
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{300});

  // Cancel changes nothing; a text that is no target says so in the status bar.
  AnswerDialog("Go To", [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
  Command(ID_EDIT_GOTO);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{300});
  // A text that names nothing keeps the dialog open with the reason.
  std::string problem;
  bool stayedOpen = false;
  AnswerDialog("Go To", [&](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_GOTO_TARGET, "fish");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
    char text[512] = "";
    GetDlgItemTextA(dialog, IDC_GOTO_PROBLEM, text, sizeof(text));
    problem = text;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(ID_EDIT_GOTO);
  EXPECT_TRUE(stayedOpen);
  EXPECT_NE(problem.find("fish"), std::string::npos) << problem;
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{300});
}

TEST_F(DailyWorkTest, ExportWritesTheFlaggedRecordsInTheChosenFormat) {
  Start(file_.path());
  Flag(3, "135");
  const std::string out = file_.directory() + "\\flagged.txt";
  std::string offered;
  std::string flaggedLabel;
  AnswerDialog("Export", [&](HWND dialog) {
    char text[1024] = "";
    GetDlgItemTextA(dialog, IDC_EXPORT_PATH, text, sizeof(text));
    offered = text;
    GetDlgItemTextA(dialog, IDC_EXPORT_FLAGGED, text, sizeof(text));
    flaggedLabel = text;
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EXPORT_FLAGGED), BST_CHECKED);
    SendDlgItemMessageA(dialog, IDC_EXPORT_FORMAT, CB_SETCURSEL, 3, 0);  // text as copied
    SetDlgItemTextA(dialog, IDC_EXPORT_PATH, out.c_str());
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  PressKey('E', true);
  EXPECT_NE(offered.find("daily-flagged.csv"), std::string::npos) << offered;
  EXPECT_EQ(flaggedLabel, "&Flagged records (20)");
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file_.path().c_str()));
  std::string expected(kExportHeader);
  for (uint32_t i = 35; i < 1000; i += 50) {
    AppendExportLine(expected, log.Records()[i], log.TimeBase());
  }
  EXPECT_EQ(FileBytes(out), expected);
  EXPECT_NE(StatusText(0).find("flagged.txt"), std::string::npos) << StatusText(0);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(DailyWorkTest, AnExportThatCannotBeWrittenIsReported) {
  Start(file_.path());
  ClickRow(2);
  const std::string out = file_.directory() + "\\no such folder\\rows.csv";
  AnswerDialog("Export", [&](HWND dialog) {
    // Nothing flagged: the selected rows are offered.
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EXPORT_SELECTED), BST_CHECKED);
    SetDlgItemTextA(dialog, IDC_EXPORT_PATH, out.c_str());
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(ID_FILE_EXPORT);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("rows.csv"), std::string::npos) << messages_[0];
  EXPECT_EQ(GetFileAttributesA(out.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DailyWorkTest, FlaggedRowsAreTintedUnlessSelected) {
  Start(file_.path());
  Flag(3, "135");
  const RecordRows& rows = Dialog().Session().Rows();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 20);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  win::RecordRowPainter::Look look;
  look.rowHeight = 20;
  look.columnWidths.fill(20);
  look.active = true;
  look.flagTint = RGB(1, 2, 3);
  win::RecordRowPainter painter(dc, rows, look);
  const RECT client{0, 0, 200, 20};
  // Probed right of the last column, where only the row's background lies.
  painter.PaintRow(35, 0, client, false, false);
  EXPECT_EQ(GetPixel(dc, 190, 10), RGB(1, 2, 3));
  painter.PaintRow(36, 0, client, false, false);
  EXPECT_EQ(GetPixel(dc, 190, 10), GetSysColor(COLOR_WINDOW));
  painter.PaintRow(35, 0, client, true, false);
  EXPECT_EQ(GetPixel(dc, 190, 10), GetSysColor(COLOR_HIGHLIGHT));
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(DailyWorkTest, TheScrollBarMarksWhereFlagsLieExceptInTheFlaggedOnlyView) {
  Start(file_.path());
  EXPECT_TRUE(ListWindow().MarkRuns().empty());
  Flag(6, "record 990");  // Description: record 990 alone
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(List(), OBJID_VSCROLL, &bar));
  const int track = (bar.rcScrollBar.bottom - bar.rcScrollBar.top) - 2 * bar.dxyLineButton;
  ASSERT_GT(track, 10);
  const std::vector<MarkRun> runs = ListWindow().MarkRuns();
  ASSERT_EQ(runs.size(), 1u);
  // The mark stands on the pixel row whose rows hold record 990 (each row of the track stands
  // for rows [y * 1000 / track, (y + 1) * 1000 / track)), whatever height the list has.
  const int first = static_cast<int>(runs[0].first);
  EXPECT_LE(first * 1000 / track, 990) << track;
  EXPECT_GT((first + 1) * 1000 / track, 990) << track;
  Click(IDC_FLAGGED_ONLY);
  ASSERT_EQ(ListCount(), 1);
  EXPECT_TRUE(ListWindow().MarkRuns().empty());
  Click(IDC_FLAGGED_ONLY);
  ASSERT_EQ(ListCount(), 1000);
  EXPECT_EQ(ListWindow().MarkRuns().size(), 1u);
  Click(IDC_CLEAR_FLAGS);
  EXPECT_TRUE(ListWindow().MarkRuns().empty());
}

}  // namespace
}  // namespace pelmora::test
