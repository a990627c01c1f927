// The one place where the session's answer to a command reaches the window's controls.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "session/live_status.h"
#include "winviewer/clipboard_text.h"
#include "winviewer/encoding_menu.h"
#include "winviewer/live_log_driver.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/status_bar.h"
#include "winviewer/timeline_strip_window.h"
#include "winviewer/top_values_window.h"
#include "winviewer/window_text.h"

namespace pelmora::win {

// Each field of the update is optional, and only those present are applied. The check boxes, the
// Follow mark and the encoding choice are set before the refusal test, so even a refused command
// leaves them showing the session's state.
void CPelmoraLogDlg::ApplyUpdate(const WindowUpdate& update) {
  if (update.unflaggedOnlyChecked) {
    CheckDlgButton(window_, IDC_UNFLAGGED_ONLY,
                   *update.unflaggedOnlyChecked ? BST_CHECKED : BST_UNCHECKED);
  }
  if (update.flaggedOnlyChecked) {
    CheckDlgButton(window_, IDC_FLAGGED_ONLY,
                   *update.flaggedOnlyChecked ? BST_CHECKED : BST_UNCHECKED);
  }
  if (update.followChecked) {
    CheckMenuItem(GetMenu(window_), ID_VIEW_FOLLOW,
                  MF_BYCOMMAND | (*update.followChecked ? MF_CHECKED : MF_UNCHECKED));
  }
  ShowEncodingChoice(encodingMenu_, update);
  // A refused update stops here: rows, timeline, title, focus, messages and the note prompt are
  // skipped.
  if (update.refused) {
    return;  // a long command runs; its progress window is in front
  }
  RecordListWindow* list = List();
  if (list != nullptr) {
    // A reset or rearrangement makes the list recount its rows first; every other change of the
    // rows only repaints them.
    if (update.rows == RowsChange::kReset || update.rows == RowsChange::kRearranged) {
      list->RowsChanged();
    }
    if (update.rows != RowsChange::kNone) {
      list->RepaintRows();
    }
    if (update.marksChanged) {
      list->FlagsChanged();
    }
    if (update.selectionChanged) {
      list->SelectionChangedOutside();
    }
    if (update.rowToShow) {
      list->ShowRow(*update.rowToShow, update.showAs);
    }
  }
  // Showing or hiding the strip moves the list's top by the strip's height plus a gap, so
  // StretchList lays the list out again.
  if (update.timelineShown && timeline_ != nullptr) {
    CheckMenuItem(GetMenu(window_), ID_VIEW_TIMELINE,
                  MF_BYCOMMAND | (*update.timelineShown ? MF_CHECKED : MF_UNCHECKED));
    ShowWindow(timeline_->Handle(), *update.timelineShown ? SW_SHOW : SW_HIDE);
    StretchList();
  }
  // The bars, or the frame of the rows in view, may have moved with any change of the rows.
  if (timeline_ != nullptr &&
      (update.timelineChanged || update.rows != RowsChange::kNone || update.rowToShow)) {
    timeline_->Repaint();
  }
  if (update.topValuesStale && topValues_ != nullptr && topValues_->Visible()) {
    topValues_->Recount();
  }
  if (update.title) {
    SetWindowTextUtf8(window_, *update.title);
  }
  if (update.recentChanged) {
    RebuildRecentMenu();
  }
  if (update.watchChanged && live_ != nullptr) {
    live_->LogOpened();
  }
  if (update.searchControls) {
    SendDlgItemMessageW(window_, IDC_FIELD_COMBO, CB_SETCURSEL,
                        static_cast<WPARAM>(update.searchControls->field), 0);
    SetDialogItemTextUtf8(window_, IDC_CONTAINING, update.searchControls->text);
  }
  // The session's message may be replaced by a clipboard failure text, so that one report carries
  // whichever applies.
  std::string message = update.message.value_or(std::string());
  if (update.clipboardText) {
    if (const ClipboardFailure failure = PlaceTextOnClipboard(*update.clipboardText);
        failure != ClipboardFailure::kNone) {
      message = ClipboardFailureText(failure);
    }
  }
  if (update.result) {
    ShowResult(*update.result);
  }
  if (update.statusChanged) {
    RefreshStatus();
  }
  if (update.focus == FocusTarget::kList && list != nullptr) {
    SetFocus(list->Handle());
  } else if (update.focus == FocusTarget::kContaining) {
    SetFocus(GetDlgItem(window_, IDC_CONTAINING));
  }
  // The message is reported only after every control, the status and the focus have been updated.
  if (!message.empty()) {
    Report(message);
  }
  // The note prompt comes last because AskNote calls ApplyUpdate again with SetNote's answer,
  // which must follow the whole of this update.
  if (update.notePrompt) {
    AskNote(*update.notePrompt);
  }
}

}  // namespace pelmora::win
