/*
 * Runs the modeless top-values dialog: a field choice, a record scope choice, and a table of the
 * session's counted values with a hand-drawn bar column. OpenBeside makes the dialog once, beside
 * its owner, and then recounts. Each choice change recounts through the session under a progress
 * window, and ShowTable rebuilds the rows. A double-click or Enter on a row passes that row and
 * the Ctrl state to the session, and every session update goes to the apply callback. Closing only
 * hides the dialog, and the message loop must pass messages through TranslateDialogKeys for its
 * keyboard handling.
 */
#include "winviewer/top_values_window.h"

#include <utility>

#include "logmodel/wide_text.h"
#include "session/window_texts.h"
#include "winviewer/clipboard_text.h"
#include "winviewer/progress_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/window_text.h"

namespace pelmora::win {
namespace {

// Index of the bar column, used both in custom draw and for LVM_GETSUBITEMRECT.
constexpr int kBar = static_cast<int>(TopValueColumn::kBar);

void AddColumn(HWND table, std::size_t column, int width) {
  std::wstring text = WideFromUtf8(kTopValueColumns[column]);
  LVCOLUMNW item{};
  item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  item.fmt =
      TopValueColumnRightAligned(static_cast<TopValueColumn>(column)) ? LVCFMT_RIGHT : LVCFMT_LEFT;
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
    // Clearing DWLP_USER first keeps messages sent during destruction from reaching this object.
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
  }
}

void TopValuesWindow::OpenBeside(HWND owner) {
  if (window_ == nullptr) {
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TOP_VALUES), owner,
                       &TopValuesWindow::DialogProc, reinterpret_cast<LPARAM>(this));
    // window_ is set by WM_INITDIALOG inside CreateDialogParamW; if it is still null, the dialog
    // was not made.
    if (window_ == nullptr) {
      return;
    }
    // Beside the main window, on its right.
    RECT main{};
    GetWindowRect(owner, &main);
    // Placed only on creation, so a position the user gives it later is kept.
    SetWindowPos(window_, nullptr, main.right, main.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Every open resets the record scope to the session's default before counting.
  SendDlgItemMessageW(window_, IDC_TOP_VALUES_RECORDS, CB_SETCURSEL,
                      static_cast<WPARAM>(session_.DefaultTopValueRecords()), 0);
  ShowWindow(window_, SW_SHOW);
  Recount();
}

INT_PTR CALLBACK TopValuesWindow::DialogProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TopValuesWindow*>(lParam);
    // The object pointer arrives with WM_INITDIALOG; messages before it find none and return FALSE
    // to the dialog manager.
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
  // The first field is chosen here; the record scope is chosen in OpenBeside.
  SendMessageW(field, CB_SETCURSEL, 0, 0);
  const HWND records = GetDlgItem(window_, IDC_TOP_VALUES_RECORDS);
  for (const std::string_view label : kTopValueRecordLabels) {
    SendMessageW(records, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(label).c_str()));
  }
  table_ = GetDlgItem(window_, IDC_TOP_VALUES_TABLE);
  SendMessageW(table_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT area{};
  GetClientRect(table_, &area);
  // The widths share the client width less a vertical scroll bar, so a long list needs no
  // horizontal one.
  const auto widths = TopValueColumnWidths(area.right - GetSystemMetrics(SM_CXVSCROLL));
  for (std::size_t column = 0; column < widths.size(); ++column) {
    AddColumn(table_, column, widths[column]);
  }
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
        // Cancel and close hide the dialog rather than destroy it, keeping the dialog and its
        // table for the next OpenBeside.
        ShowWindow(window_, SW_HIDE);
      }
      return TRUE;
    }
    case WM_NOTIFY:
      // A dialog procedure returns a notification's result through DWLP_MSGRESULT, not through its
      // return value.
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
        // Asks for item notifications, then subitem ones, so the bar column can be drawn by hand.
        return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        // Other columns, and rows beyond the session's table, are drawn by the list view.
        if (draw.iSubItem != kBar || row >= session_.TopValues().Rows().size()) {
          return CDRF_DODEFAULT;
        }
        RECT cell{};
        // LVM_GETSUBITEMRECT reads the subitem from top and the rectangle kind from left.
        cell.top = kBar;
        cell.left = LVIR_BOUNDS;
        SendMessageW(table_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        FillRect(draw.nmcd.hdc, &cell, GetSysColorBrush(COLOR_WINDOW));
        // The session places the bar inside the cell; an empty bar leaves only the cleared cell.
        const PixelRect bar = session_.TopValues().BarIn(
            row, {cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top});
        if (!bar.Empty()) {
          const RECT filled{bar.left, bar.top, bar.Right(), bar.Bottom()};
          FillRect(draw.nmcd.hdc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // Skipping the default keeps the list view from drawing the cell's text over the bar.
        return CDRF_SKIPDEFAULT;
      }
      default:
        return CDRF_DODEFAULT;
    }
  }
  return 0;
}

void TopValuesWindow::Recount() {
  // Nothing is counted while the session is busy or before the dialog exists.
  if (window_ == nullptr || session_.Busy()) {
    return;
  }
  const auto field = static_cast<std::size_t>(
      SendDlgItemMessageW(window_, IDC_TOP_VALUES_FIELD, CB_GETCURSEL, 0, 0));
  const auto records = static_cast<TopValueRecords>(
      SendDlgItemMessageW(window_, IDC_TOP_VALUES_RECORDS, CB_GETCURSEL, 0, 0));
  // The progress window belongs to the dialog's owner and counts up to the log's record total.
  ProgressWindow progress(GetWindow(window_, GW_OWNER), LongCommand::kCountValues,
                          session_.Session().Logs().RecordCount(), progressDelayMs_);
  const WindowUpdate update = session_.CountTopValues(
      field, records, [&progress](uint64_t done) { return progress.Update(done); });
  // The table is rebuilt only when the values changed, but the update is always applied.
  if (update.topValuesChanged) {
    ShowTable();
  }
  apply_(update);
}

void TopValuesWindow::ShowTable() {
  // Redraw is off while the rows are deleted and refilled; the whole table is then invalidated
  // once.
  SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(table_, LVM_DELETEALLITEMS, 0, 0);
  const TopValuesTable& values = session_.TopValues();
  for (std::size_t row = 0; row < values.Rows().size(); ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    for (std::size_t column = 0; column < kTopValueColumnCount; ++column) {
      std::wstring text = WideFromUtf8(values.CellText(row, static_cast<TopValueColumn>(column)));
      item.iSubItem = static_cast<int>(column);
      item.pszText = text.data();
      // Column 0 inserts the row at index iItem; the other columns set their text on that row.
      SendMessageW(table_, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW,
                   column == 0 ? 0 : static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
  }
  SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(table_, nullptr, TRUE);
  SetDialogItemTextUtf8(window_, IDC_TOP_VALUES_SUMMARY, session_.TopValues().Summary());
}

void TopValuesWindow::RowDoubleClicked(int row, bool control) {
  // A negative row, from no selection or a double-click off the rows, does nothing, and neither
  // does a busy session.
  if (row < 0 || session_.Busy()) {
    return;
  }
  ProgressWindow progress(GetWindow(window_, GW_OWNER),
                          WindowSession::TopValueDoubleClickCommand(control),
                          session_.Session().Logs().RecordCount(), progressDelayMs_);
  apply_(
      session_.TopValueDoubleClicked(static_cast<std::size_t>(row), control,
                                     [&progress](uint64_t done) { return progress.Update(done); }));
}

void TopValuesWindow::ActivateSelectedRow() {
  // Searching from -1 finds the first selected row, or gives -1 when none is selected.
  const auto row = static_cast<int>(
      SendMessageW(table_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  RowDoubleClicked(row, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
}

bool TopValuesWindow::TranslateDialogKeys(MSG& message) const {
  // Only messages for the dialog or its children go to IsDialogMessageW, so other windows keep
  // their keys.
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  return IsDialogMessageW(window_, &message) != 0;
}

void TopValuesWindow::CopyTable() {
  if (const ClipboardFailure failure = PlaceTextOnClipboard(session_.TopValues().CsvText());
      failure != ClipboardFailure::kNone) {
    // Clipboard failures are reported in a warning box over the dialog.
    MessageBoxW(window_, WideFromUtf8(ClipboardFailureText(failure)).c_str(), L"PelmoraLog",
                MB_OK | MB_ICONWARNING);
  }
}

}  // namespace pelmora::win
