// The main window's Edit menu and what the list asks of it: copy, select all, find, Go to,
// F3 and Shift+F3, File > Export, and the rows the user chooses, double-clicks or types on.
#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "session/copy_feedback.h"
#include "session/session_commands.h"
#include "session/suggested_export_choice.h"
#include "winviewer/clipboard_text.h"
#include "winviewer/export_dialog.h"
#include "winviewer/go_to_dialog.h"
#include "winviewer/live_log_driver.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/progress_window.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"

namespace pelmora::win {

namespace {

bool IsEditBox(HWND window) {
  char name[16] = "";
  return window != nullptr && GetClassNameA(window, name, sizeof(name)) > 0 &&
         lstrcmpiA(name, "Edit") == 0;
}

class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace

void CPelmoraLogDlg::OnStepFromFocus(bool forward) {
  const std::optional<uint32_t> row = session_.StepFromFocus(forward);
  RecordListWindow* list = List();
  if (!row || list == nullptr) {
    return;
  }
  list->EnsureRowVisible(*row);
  list->SelectionChangedOutside();
  // The keys that follow (Ctrl+C, the arrows) are meant for the row just shown.
  SetFocus(list->Handle());
}

void CPelmoraLogDlg::OnListSelectionChanged(const NMITEMACTIVATE& change) {
  if (change.lParam != 0 && change.iItem >= 0) {
    session_.FollowRowChosenByHand(static_cast<uint32_t>(change.iItem));
  }
  if (change.lParam == 1) {
    live_->AfterClick();  // keys come with their own notice
  }
  RefreshStatus();
}

void CPelmoraLogDlg::OnSelectAll(bool fromKey) {
  // In a text box Ctrl+A selects its text, as in every text box.
  if (fromKey && IsEditBox(GetFocus())) {
    SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
    return;
  }
  RecordListWindow* list = List();
  if (list != nullptr && session_.Selection().SelectAll(session_.RowCount())) {
    list->SelectionChangedOutside();
  }
}

void CPelmoraLogDlg::OnFind() {
  const HWND edit = GetDlgItem(window_, IDC_CONTAINING);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
}

void CPelmoraLogDlg::OnGoTo() {
  if (session_.Busy()) {
    return;
  }
  const std::optional<std::string> target = AskForGoToTarget(window_, lastGoTo_);
  if (!target) {
    return;
  }
  lastGoTo_ = *target;
  GoToRowResult result;
  {
    // A log whose times go backwards is read from the start: that may take a while.
    ProgressWindow progress(window_, "Looking for the time...", session_.Log().RecordCount(),
                            progressDelayMs_);
    result = GoToInSession(session_, *target,
                           [&progress](uint64_t done, uint64_t) { return progress.Update(done); });
  }
  ShowResult(result.message);
  RecordListWindow* list = List();
  if (list == nullptr) {
    return;
  }
  if (result.row) {
    list->EnsureRowVisible(*result.row);
    list->SelectionChangedOutside();
  }
  SetFocus(list->Handle());
}

void CPelmoraLogDlg::OnExport() {
  if (session_.Busy() || !session_.HasLog()) {
    return;
  }
  const uint64_t flagged = ExportChoiceSize(session_, ExportChoice::kFlaggedRecords);
  const uint64_t selected = ExportChoiceSize(session_, ExportChoice::kSelectedRows);
  const ExportChoice suggested = SuggestedExportChoice(flagged, selected);
  const std::optional<ExportRequest> request = AskForExport(
      window_, flagged, selected, SuggestedExportPath(session_, suggested, ExportFormat::kCsv));
  if (!request) {
    return;
  }
  SessionExportResult result;
  {
    ProgressWindow progress(window_, "Exporting...", ExportChoiceSize(session_, request->choice),
                            progressDelayMs_);
    result =
        ExportFromSession(session_, request->choice, request->format, request->path,
                          [&progress](uint64_t done, uint64_t) { return progress.Update(done); });
  }
  ShowResult(result.message);
  if (result.result.outcome == ExportOutcome::kFailed) {
    Report(result.message);
  }
}

void CPelmoraLogDlg::OnCopy(bool fromKey) {
  // Ctrl+C in a text box copies its text, as in every text box; the menu copies rows.
  if (fromKey && IsEditBox(GetFocus())) {
    SendMessageA(GetFocus(), WM_COPY, 0, 0);
    return;
  }
  if (session_.Busy()) {
    return;
  }
  std::string failure;
  {
    const WaitCursor waitCursor;
    const uint64_t selected = session_.Selection().Selection().RowCount();
    ProgressWindow progress(window_, "Copying the selected rows...", selected,
                            CopyShowsProgressAtOnce(selected) ? 0 : progressDelayMs_);
    const CopyText copy = session_.CopySelection(
        copyLimit_, [&progress](uint64_t done) { return progress.Update(done); });
    failure = copy.outcome == CopyOutcome::kDone
                  ? ClipboardFailureMessage(PlaceTextOnClipboard(copy.text))
                  : CopyFailureText(copy.outcome, copyLimit_);
  }
  if (!failure.empty()) {
    Report(failure);
  }
}

void CPelmoraLogDlg::OnCellDoubleClicked(int64_t row, int column) {
  const std::optional<CellSearch> search = session_.SearchForCell(row, column);
  if (!search) {
    return;
  }
  SendDlgItemMessageA(window_, IDC_FIELD_COMBO, CB_SETCURSEL, static_cast<WPARAM>(search->field),
                      0);
  SetDlgItemTextA(window_, IDC_CONTAINING, search->text.c_str());
}

void CPelmoraLogDlg::OnCharInList(UINT character) {
  // Typing in the list starts a search text instead of losing the user's place.
  const HWND edit = GetDlgItem(window_, IDC_CONTAINING);
  const char text[2] = {static_cast<char>(character), '\0'};
  SetWindowTextA(edit, text);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 1);
}

}  // namespace pelmora::win
