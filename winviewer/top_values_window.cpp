#include "winviewer/top_values_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "logmodel/wide_text.h"
#include "session/number_text.h"
#include "session/window_texts.h"
#include "winviewer/clipboard_text.h"
#include "winviewer/progress_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/window_text.h"

namespace pelmora::win {
namespace {

enum Column { kValue, kCount, kShare, kBar };

void AddColumn(HWND table, int column, std::string_view heading, int width, int format) {
  std::wstring text = WideFromUtf8(heading);
  LVCOLUMNW item{};
  item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  item.fmt = format;
  item.cx = width;
  item.pszText = text.data();
  SendMessageW(table, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TopValuesWindow::TopValuesWindow(WindowSession& window,
                                 std::function<void(const WindowUpdate&)> apply,
                                 DWORD progressDelayMs)
    : session_(window), apply_(std::move(apply)), progressDelayMs_(progressDelayMs) {}

TopValuesWindow::~TopValuesWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
  }
}

void TopValuesWindow::OpenBeside(HWND owner) {
  if (window_ == nullptr) {
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TOP_VALUES), owner,
                       &TopValuesWindow::DialogProc, reinterpret_cast<LPARAM>(this));
    if (window_ == nullptr) {
      return;
    }
    // Beside the main window, on its right.
    RECT main{};
    GetWindowRect(owner, &main);
    SetWindowPos(window_, nullptr, main.right, main.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendDlgItemMessageW(window_, IDC_TOP_VALUES_RECORDS, CB_SETCURSEL,
                      static_cast<WPARAM>(session_.DefaultTopValueRecords()), 0);
  ShowWindow(window_, SW_SHOW);
  Recount();
}

INT_PTR CALLBACK TopValuesWindow::DialogProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TopValuesWindow*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    self->window_ = window;
    self->OnInitDialog();
    return TRUE;
  }
  auto* self = reinterpret_cast<TopValuesWindow*>(GetWindowLongPtrW(window, DWLP_USER));
  return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
}

void TopValuesWindow::OnInitDialog() {
  const HWND field = GetDlgItem(window_, IDC_TOP_VALUES_FIELD);
  for (const TopValueField& each : kTopValueFields) {
    SendMessageW(field, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromUtf8(each.label).c_str()));
  }
  SendMessageW(field, CB_SETCURSEL, 0, 0);
  const HWND records = GetDlgItem(window_, IDC_TOP_VALUES_RECORDS);
  for (const std::string_view label : kTopValueRecordLabels) {
    SendMessageW(records, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(label).c_str()));
  }
  table_ = GetDlgItem(window_, IDC_TOP_VALUES_TABLE);
  SendMessageW(table_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT area{};
  GetClientRect(table_, &area);
  const int width = area.right - GetSystemMetrics(SM_CXVSCROLL);
  AddColumn(table_, kValue, kTopValueColumns[kValue], width * 40 / 100, LVCFMT_LEFT);
  AddColumn(table_, kCount, kTopValueColumns[kCount], width * 18 / 100, LVCFMT_RIGHT);
  AddColumn(table_, kShare, kTopValueColumns[kShare], width * 16 / 100, LVCFMT_RIGHT);
  AddColumn(table_, kBar, kTopValueColumns[kBar], width * 26 / 100, LVCFMT_LEFT);
  SetWindowTextUtf8(window_, std::string(kTopValuesTitle));
}

INT_PTR TopValuesWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int notification = HIWORD(wParam);
      if ((id == IDC_TOP_VALUES_FIELD || id == IDC_TOP_VALUES_RECORDS) &&
          notification == CBN_SELCHANGE) {
        Recount();
      } else if (id == IDC_TOP_VALUES_COPY) {
        CopyTable();
      } else if (id == IDOK && GetFocus() == table_) {
        // Enter on a value, as the dialog manager hands it over: what a double-click does.
        ActivateSelectedRow();
      } else if (id == IDCANCEL) {
        ShowWindow(window_, SW_HIDE);
      }
      return TRUE;
    }
    case WM_NOTIFY:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnNotify(*reinterpret_cast<NMHDR*>(lParam)));
      return TRUE;
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT TopValuesWindow::OnNotify(const NMHDR& header) {
  if (header.hwndFrom != table_) {
    return 0;
  }
  if (header.code == NM_RETURN) {
    ActivateSelectedRow();  // Enter where no dialog manager took it first
    return 0;
  }
  if (header.code == NM_DBLCLK) {
    const auto& activated = reinterpret_cast<const NMITEMACTIVATE&>(header);
    RowDoubleClicked(activated.iItem, (activated.uKeyFlags & LVKF_CONTROL) != 0);
    return 0;
  }
  if (header.code == NM_CUSTOMDRAW) {
    auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
    switch (draw.nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (draw.iSubItem != kBar || row >= session_.TopValues().Rows().size()) {
          return CDRF_DODEFAULT;
        }
        // The bar: the highlight colour over the row's share of the cell, against the largest.
        RECT cell{};
        cell.top = kBar;
        cell.left = LVIR_BOUNDS;
        SendMessageW(table_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        FillRect(draw.nmcd.hdc, &cell, GetSysColorBrush(COLOR_WINDOW));
        RECT bar = cell;
        InflateRect(&bar, -2, -2);
        const double fraction = std::clamp(session_.TopValues().Rows()[row].bar, 0.0, 1.0);
        bar.right = bar.left + static_cast<LONG>((bar.right - bar.left) * fraction);
        if (bar.right > bar.left) {
          FillRect(draw.nmcd.hdc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        return CDRF_SKIPDEFAULT;
      }
      default:
        return CDRF_DODEFAULT;
    }
  }
  return 0;
}

void TopValuesWindow::Recount() {
  if (window_ == nullptr || session_.Busy()) {
    return;
  }
  const auto field = static_cast<std::size_t>(
      SendDlgItemMessageW(window_, IDC_TOP_VALUES_FIELD, CB_GETCURSEL, 0, 0));
  const auto records = static_cast<TopValueRecords>(
      SendDlgItemMessageW(window_, IDC_TOP_VALUES_RECORDS, CB_GETCURSEL, 0, 0));
  ProgressWindow progress(GetWindow(window_, GW_OWNER), LongCommand::kCountValues,
                          session_.Session().Logs().RecordCount(), progressDelayMs_);
  const WindowUpdate update = session_.CountTopValues(
      field, records, [&progress](uint64_t done) { return progress.Update(done); });
  if (update.topValuesChanged) {
    ShowTable();
  }
  apply_(update);
}

void TopValuesWindow::ShowTable() {
  SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(table_, LVM_DELETEALLITEMS, 0, 0);
  int row = 0;
  for (const TopValueRow& each : session_.TopValues().Rows()) {
    std::wstring value = WideFromUtf8(each.value);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = value.data();
    SendMessageW(table_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    std::wstring count = WideFromUtf8(GroupedNumber(each.count));
    item.iSubItem = kCount;
    item.pszText = count.data();
    SendMessageW(table_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    char share[32];
    std::snprintf(share, sizeof share, "%.2f", each.share * 100.0);
    std::wstring shareText = WideFromUtf8(share);
    item.iSubItem = kShare;
    item.pszText = shareText.data();
    SendMessageW(table_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    ++row;
  }
  SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(table_, nullptr, TRUE);
  SetDialogItemTextUtf8(window_, IDC_TOP_VALUES_SUMMARY, session_.TopValues().Summary());
}

void TopValuesWindow::RowDoubleClicked(int row, bool control) {
  if (row < 0 || session_.Busy()) {
    return;
  }
  const LongCommand command = control ? LongCommand::kUnflag : LongCommand::kFlag;
  ProgressWindow progress(GetWindow(window_, GW_OWNER), command,
                          session_.Session().Logs().RecordCount(), progressDelayMs_);
  apply_(session_.TopValueDoubleClicked(
      static_cast<std::size_t>(row), control ? FlagOperation::kUnflag : FlagOperation::kFlag,
      [&progress](uint64_t done) { return progress.Update(done); }));
}

void TopValuesWindow::ActivateSelectedRow() {
  const auto row = static_cast<int>(
      SendMessageW(table_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  RowDoubleClicked(row, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
}

bool TopValuesWindow::TranslateDialogKeys(MSG& message) const {
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  return IsDialogMessageW(window_, &message) != 0;
}

void TopValuesWindow::CopyTable() {
  if (const ClipboardFailure failure = PlaceTextOnClipboard(session_.TopValues().CsvText());
      failure != ClipboardFailure::kNone) {
    MessageBoxW(window_, WideFromUtf8(ClipboardFailureText(failure)).c_str(), L"PelmoraLog",
                MB_OK | MB_ICONWARNING);
  }
}

}  // namespace pelmora::win
