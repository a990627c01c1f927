// The main window's Edit menu and what the list asks of it: copy, select all, find, Go to,
// F3 and Shift+F3, File > Export, and the rows the user chooses, double-clicks or types on.
#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "session/session_commands.h"
#include "winviewer/export_dialog.h"
#include "winviewer/go_to_dialog.h"
#include "winviewer/note_dialog.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/progress_window.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/top_values_window.h"

namespace pelmora::win {

namespace {

bool IsEditBox(HWND window) {
  wchar_t name[16] = L"";
  return window != nullptr && GetClassNameW(window, name, 16) > 0 && lstrcmpiW(name, L"Edit") == 0;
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
  ApplyUpdate(windowSession_.StepFromFocus(forward));
}

void CPelmoraLogDlg::OnListSelectionChanged(const NMITEMACTIVATE& change) {
  // lParam is 0 for a change the window made itself, 1 for a click and 2 for a key; keys come
  // with their own notice for Follow.
  if (change.lParam == 0) {
    RefreshStatus();
    return;
  }
  ApplyUpdate(windowSession_.RowsChosenByHand());
}

void CPelmoraLogDlg::OnSelectAll(bool fromKey) {
  // In a text box Ctrl+A selects its text, as in every text box.
  if (fromKey && IsEditBox(GetFocus())) {
    SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
    return;
  }
  ApplyUpdate(windowSession_.SelectAll());
}

void CPelmoraLogDlg::OnFind() {
  const HWND edit = GetDlgItem(window_, IDC_CONTAINING);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

void CPelmoraLogDlg::AskNote(const NotePrompt& prompt) {
  if (const std::optional<std::string> note =
          AskForNote(window_, prompt.title, prompt.text, prompt.mostUnits)) {
    ApplyUpdate(windowSession_.SetNote(prompt.record, *note));
  }
}

void CPelmoraLogDlg::OnGoTo() {
  if (windowSession_.Busy()) {
    return;
  }
  const std::optional<std::string> target = AskForGoToTarget(
      window_, lastGoTo_,
      [this](const std::string& text) { return GoToInputProblem(Session(), text); });
  if (!target) {
    return;
  }
  lastGoTo_ = *target;
  WindowUpdate update;
  {
    ProgressWindow progress(window_, LongCommand::kGoTo, Session().Logs().RecordCount(),
                            progressDelayMs_);
    update = windowSession_.GoTo(
        *target, [&progress](uint64_t done, uint64_t) { return progress.Update(done); });
  }
  ApplyUpdate(update);
}

void CPelmoraLogDlg::OnExport() {
  if (windowSession_.Busy() || !Session().HasLog()) {
    return;
  }
  const ExportForm form = MakeExportForm(Session());
  const std::optional<ExportRequest> request =
      AskForExport(window_, form, [this, &form](const std::string& typed) {
        return CheckExportTarget(Session(), typed, form.folder);
      });
  if (!request) {
    return;
  }
  WindowUpdate update;
  {
    ProgressWindow progress(window_, LongCommand::kExport,
                            ExportChoiceSize(Session(), request->choice), progressDelayMs_);
    update = windowSession_.Export(
        request->choice, request->format, request->path,
        [&progress](uint64_t done, uint64_t) { return progress.Update(done); }, request->readOnly);
  }
  ApplyUpdate(update);
}

void CPelmoraLogDlg::OnUndo(bool fromKey) {
  // Ctrl+Z in a text box undoes its typing, as in every text box; the menu undoes the flags.
  if (fromKey && IsEditBox(GetFocus())) {
    SendMessageW(GetFocus(), WM_UNDO, 0, 0);
    return;
  }
  ApplyUpdate(windowSession_.Undo());
}

void CPelmoraLogDlg::OnCopy(bool fromKey) {
  // Ctrl+C in a text box copies its text, as in every text box; the menu copies rows.
  if (fromKey && IsEditBox(GetFocus())) {
    SendMessageW(GetFocus(), WM_COPY, 0, 0);
    return;
  }
  if (windowSession_.Busy()) {
    return;
  }
  const WaitCursor waitCursor;
  WindowUpdate update;
  {
    ProgressWindow progress(window_, LongCommand::kCopy,
                            Session().Selection().Selection().RowCount(), progressDelayMs_);
    update = windowSession_.Copy(copyLimit_,
                                 [&progress](uint64_t done) { return progress.Update(done); });
  }
  ApplyUpdate(update);
}

void CPelmoraLogDlg::OnCellDoubleClicked(int64_t row, int column) {
  ApplyUpdate(windowSession_.CellDoubleClicked(row, column));
}

void CPelmoraLogDlg::OnCharInList(UINT character) {
  // Typing in the list starts a search text instead of losing the user's place.
  const HWND edit = GetDlgItem(window_, IDC_CONTAINING);
  // The list is a wide window: the character is a UTF-16 unit.
  const wchar_t text[2] = {static_cast<wchar_t>(character), L'\0'};
  SetWindowTextW(edit, text);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 1, 1);
}

void CPelmoraLogDlg::OnTimelineToggled() {
  const bool shown =
      (GetMenuState(GetMenu(window_), ID_VIEW_TIMELINE, MF_BYCOMMAND) & MF_CHECKED) != 0;
  ApplyUpdate(windowSession_.ShowTimeline(!shown));
}

void CPelmoraLogDlg::OnTopValues() {
  if (windowSession_.Busy()) {
    return;
  }
  if (topValues_ == nullptr) {
    topValues_ = std::make_unique<TopValuesWindow>(
        windowSession_, [this](const WindowUpdate& update) { ApplyUpdate(update); },
        progressDelayMs_);
  }
  topValues_->OpenBeside(window_);
}

}  // namespace pelmora::win
