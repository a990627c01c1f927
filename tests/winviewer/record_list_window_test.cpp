// The record list at any size: a 100 GiB log (a sparse file, 344 M records) scrolls to its last
// record by key and by the scroll bar, as a log of ten records does.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "logmodel/log_file_support.h"
#include "logmodel/wide_text.h"
#include "session/list_columns.h"
#include "window_fixture.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

constexpr uint64_t kHugeSize = uint64_t{100} << 30;
constexpr uint32_t kHugeCount = static_cast<uint32_t>(kHugeSize / sizeof(LogRecord));

// Writes one record at its place in an existing file.
void PutRecord(const std::string& path, uint64_t index, const LogRecord& record) {
  FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(_fseeki64(file, static_cast<int64_t>(index * sizeof(LogRecord)), SEEK_SET), 0);
  ASSERT_EQ(std::fwrite(&record, sizeof(record), 1, file), 1u);
  std::fclose(file);
}

class RecordListWindowTest : public WindowTest {
 protected:
  win::RecordListWindow& ListWindow() { return *win::RecordListWindow::FromHandle(List()); }
  // The Description the list shows in the last fully visible row.
  std::string LastVisibleDescription() {
    win::RecordListWindow& list = ListWindow();
    const uint32_t row = list.TopRow() + list.FullyVisibleRowCount() - 1;
    return Dialog().Session().Rows().CellText(row, static_cast<int>(ListColumn::kDescription));
  }
  void DragThumbTo(int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(List(), SB_VERT, &info, FALSE);
    // Outside a real drag the track position is the bar's position.
    SendMessageA(List(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    SendMessageA(List(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    Pump();
  }
  int ThumbMaximum() {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(List(), SB_VERT, &info);
    return info.nMax - static_cast<int>(info.nPage) + 1;
  }
};

TEST_F(RecordListWindowTest, EndAndTheScrollBarReachTheLastOf344MillionRecords) {
  TempLogFile file("huge.pmlog");
  file.WriteRecords({MakeRecord(1, 1, 1, 1, "", "", "the first record")});
  GrowSparse(file.path(), kHugeSize);
  PutRecord(file.path(), kHugeCount - 1, MakeRecord(2, 2, 2, 2, "", "", "the last record"));
  ASSERT_NE(Start(file.path()), nullptr);
  ASSERT_EQ(ListCount(), kHugeCount);
  const uint32_t page = ListWindow().FullyVisibleRowCount();

  KeyToList(VK_END);
  EXPECT_EQ(FocusedRow(), kHugeCount - 1);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{kHugeCount - 1});
  EXPECT_EQ(SendMessageA(List(), LVM_GETTOPINDEX, 0, 0), kHugeCount - page);
  EXPECT_EQ(LastVisibleDescription(), "the last record");

  KeyToList(VK_HOME);
  EXPECT_EQ(ListWindow().TopRow(), 0u);

  DragThumbTo(ThumbMaximum() / 2);
  EXPECT_NEAR(static_cast<double>(ListWindow().TopRow()), kHugeCount / 2.0, kHugeCount / 1e6);
  DragThumbTo(ThumbMaximum());
  EXPECT_EQ(ListWindow().TopRow(), kHugeCount - page);
  EXPECT_EQ(LastVisibleDescription(), "the last record");
  DragThumbTo(0);
  EXPECT_EQ(ListWindow().TopRow(), 0u);

  // Selecting every row is one range, and copying it stops at the size limit with a message.
  KeyToList('A', true);
  EXPECT_EQ(SendMessageA(List(), LVM_GETSELECTEDCOUNT, 0, 0), kHugeCount);
  Dialog().SetCopyLimit(1 << 20);
  Command(ID_EDIT_COPY);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("too much for the clipboard"), std::string::npos) << messages_[0];
}

TEST_F(RecordListWindowTest, ArrowsAndPageKeysMoveTheFocusAndKeepItInView) {
  TempLogFile file("small.pmlog");
  std::vector<LogRecord> records;
  for (int i = 0; i < 200; ++i) {
    records.push_back(MakeRecord(static_cast<uint32_t>(i), i, 0, 0, "", "", std::to_string(i)));
  }
  file.WriteRecords(records);
  Start(file.path());
  const uint32_t page = ListWindow().FullyVisibleRowCount();
  KeyToList(VK_DOWN);  // no focus yet: the first row
  EXPECT_EQ(FocusedRow(), 0);
  KeyToList(VK_NEXT);  // first to the bottom of the page
  EXPECT_EQ(FocusedRow(), page - 1);
  EXPECT_EQ(ListWindow().TopRow(), 0u);
  KeyToList(VK_NEXT);  // then a page further, scrolled into view
  EXPECT_EQ(FocusedRow(), 2 * page - 2);
  EXPECT_EQ(ListWindow().TopRow(), page - 1);
  KeyToList(VK_UP);
  EXPECT_EQ(FocusedRow(), 2 * page - 3);
  EXPECT_EQ(SelectedRows(), std::vector<int64_t>{2 * page - 3});
}

TEST_F(RecordListWindowTest, AColumnsHeaderNamesEveryColumn) {
  Start();
  const HWND header = ListWindow().Header();
  ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), kListColumnCount);
  for (int column = 0; column < kListColumnCount; ++column) {
    wchar_t text[64] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Utf8FromWide(text),
              std::string(kListColumns[static_cast<std::size_t>(column)].heading));
    // The design widths, or more where the font needs them; no Log column without several logs.
    if (column == static_cast<int>(ListColumn::kLog)) {
      EXPECT_EQ(item.cxy, 0);
    } else {
      EXPECT_GE(item.cxy, kListColumns[static_cast<std::size_t>(column)].width);
    }
  }
}

TEST_F(RecordListWindowTest, TheLogColumnShowsOnlyWhileSeveralLogsAreOpen) {
  const TempLogFile first("G\xC3\xBCnl\xC3\xBCk-1.pmlog");
  first.WriteRecords(NumberedRecords(5, 0));
  const TempLogFile second("\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB 2.pmlog");
  second.WriteRecords(NumberedRecords(5, 0));
  constexpr int kLog = static_cast<int>(ListColumn::kLog);
  const auto width = [this] {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    SendMessageW(ListWindow().Header(), HDM_GETITEMW, static_cast<WPARAM>(kLog),
                 reinterpret_cast<LPARAM>(&item));
    return item.cxy;
  };
  Start(first.path());
  EXPECT_EQ(width(), 0);
  Dialog().OpenLogFiles({first.path(), second.path()});
  Pump();
  EXPECT_EQ(ListCount(), 10);
  EXPECT_GE(width(), kListColumns[static_cast<std::size_t>(kLog)].width);
  EXPECT_EQ(Dialog().Session().Rows().CellText(0, kLog), "G\xC3\xBCnl\xC3\xBCk-1.pmlog");
  Dialog().OpenLogFile(second.path());
  Pump();
  EXPECT_EQ(ListCount(), 5);
  EXPECT_EQ(width(), 0);
}

TEST_F(RecordListWindowTest, TheAddressColumnShowsAFullAddressInTheListFont) {
  Start();
  HDC dc = GetDC(List());
  const HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(List(), WM_GETFONT, 0, 0)));
  SIZE widest{};
  GetTextExtentPoint32A(dc, "255.255.255.255", 15, &widest);
  SelectObject(dc, previous);
  ReleaseDC(List(), dc);
  const int width = ListWindow().ColumnWidth(static_cast<int>(ListColumn::kIpAddress));
  // The text and the painter's padding of 6 pixels on each side.
  EXPECT_GE(width, widest.cx + 12);
  EXPECT_GE(width, kListColumns[static_cast<std::size_t>(ListColumn::kIpAddress)].width);
}

TEST_F(RecordListWindowTest, AColumnWidthTheUserSetIsKeptForTheNextWindow) {
  Start();
  const HWND header = ListWindow().Header();
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = 222;
  SendMessageA(header, HDM_SETITEMW, static_cast<int>(ListColumn::kMessageId),
               reinterpret_cast<LPARAM>(&item));
  // What the header tells its parent when the user lets go of a divider.
  NMHEADERW notice{};
  notice.hdr = {header, 0, HDN_ENDTRACKW};
  notice.iItem = static_cast<int>(ListColumn::kMessageId);
  SendMessageA(List(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  Pump();
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  Pump();
  Start();
  EXPECT_EQ(ListWindow().ColumnWidth(static_cast<int>(ListColumn::kMessageId)), 222);
}

TEST_F(RecordListWindowTest, TheHeaderHidesFitsAndRemembersColumns) {
  Start();
  const int thread = static_cast<int>(ListColumn::kThread);
  const int description = static_cast<int>(ListColumn::kDescription);
  ListWindow().SetColumnShown(thread, false);
  EXPECT_EQ(ListWindow().ColumnWidth(thread), 0);
  // A hidden column's divider does not move: the header asks first and is told no.
  NMHEADERW notice{};
  notice.hdr = {ListWindow().Header(), 0, HDN_BEGINTRACKW};
  notice.iItem = thread;
  EXPECT_EQ(SendMessageA(List(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), TRUE);
  notice.iItem = description;
  EXPECT_EQ(SendMessageA(List(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), FALSE);
  // A double-click on the Description divider fits it to what is in view: no log, the heading.
  const int before = ListWindow().ColumnWidth(description);
  notice.hdr.code = HDN_DIVIDERDBLCLICKW;
  SendMessageA(List(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  const int fitted = ListWindow().ColumnWidth(description);
  EXPECT_LT(fitted, before);
  EXPECT_GT(fitted, 0);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  Pump();
  Start();
  EXPECT_EQ(ListWindow().ColumnWidth(thread), 0);
  EXPECT_EQ(ListWindow().ColumnWidth(description), fitted);
  ListWindow().SetColumnShown(thread, true);
  EXPECT_GT(ListWindow().ColumnWidth(thread), 0);
}

}  // namespace
}  // namespace pelmora::test
