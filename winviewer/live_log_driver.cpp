#include "winviewer/live_log_driver.h"

#include <string_view>

#include "session/list_key.h"
#include "session/live_status.h"
#include "session/log_session.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/status_bar.h"

namespace pelmora::win {

namespace {

constexpr UINT kLookIntervalMs = 1000;

}  // namespace

LiveLogDriver::LiveLogDriver(LogSession& session, HWND window)
    : session_(session), window_(window) {}

LiveLogDriver::~LiveLogDriver() {
  if (IsWindow(window_)) {
    KillTimer(window_, kLookTimer);
  }
}

void LiveLogDriver::LogOpened() {
  if (session_.HasLog()) {
    SetTimer(window_, kLookTimer, kLookIntervalMs, nullptr);
  } else {
    KillTimer(window_, kLookTimer);
  }
  ShowStatus();
  NoteFollow();
}

HANDLE LiveLogDriver::NotificationHandle() const {
  const intptr_t handle = session_.ChangeNotificationHandle();
  return handle == -1 ? nullptr : reinterpret_cast<HANDLE>(handle);
}

void LiveLogDriver::OnNotification() {
  if (session_.TakeChangeNotifications()) {
    Refresh();
  }
}

void LiveLogDriver::Refresh() {
  const LiveUpdate update = session_.Refresh();
  if (list_ != nullptr) {
    if (update.rowCountChanged) {
      // Rows added or cut at the end: the selection and the top row stay as the session left them.
      list_->RowsChanged();
    }
    if (update.rowCountChanged || update.newlyFlagged > 0 || update.appendedRecords > 0) {
      list_->FlagsChanged();
      list_->RepaintRows();
    }
    if (update.rowToShow) {
      ShowRow(*update.rowToShow);
    }
  }
  if (status_ != nullptr &&
      (update.rowCountChanged || update.newlyFlagged > 0 || update.appendedRecords > 0)) {
    status_->Refresh(session_);
  }
  if (update.statusChanged) {
    ShowStatus();
  }
}

void LiveLogDriver::Reload() {
  const uint32_t top = list_ != nullptr ? list_->TopRow() : 0;
  const ReloadResult result = session_.Reload(top);
  if (result.outcome != ReloadOutcome::kReloaded) {
    return;  // the log shown stays, and so does the status that says why it should be reloaded
  }
  if (list_ != nullptr) {
    list_->RowsChanged();
    list_->FlagsChanged();
    if (result.rowToShow) {
      list_->SetTopRow(*result.rowToShow);  // held to the last page, as any top row
    }
  }
  if (status_ != nullptr) {
    status_->Refresh(session_);
    status_->ShowResult({});
  }
  LogOpened();
}

void LiveLogDriver::SetFollow(bool on) {
  session_.Follow().Set(on);
  if (on && session_.RowCount() > 0) {
    ShowRow(session_.RowCount() - 1);
  }
  NoteFollow();
}

bool LiveLogDriver::Following() const {
  return session_.Follow().On();
}

void LiveLogDriver::AfterUserScroll() {
  if (list_ == nullptr) {
    return;
  }
  const int64_t lastVisible = int64_t{list_->TopRow()} + list_->FullyVisibleRowCount() - 1;
  session_.Follow().AfterUserScroll(lastVisible, session_.RowCount());
  NoteFollow();
}

void LiveLogDriver::AfterKey(int listKey) {
  session_.Follow().AfterKey(static_cast<ListKey>(listKey), session_.Selection().FocusRow(),
                             session_.RowCount());
  NoteFollow();
}

void LiveLogDriver::AfterClick() {
  session_.Follow().AfterSelect(session_.Selection().FocusRow(), session_.RowCount());
  NoteFollow();
}

void LiveLogDriver::ShowRow(uint32_t row) {
  if (list_ != nullptr) {
    list_->EnsureRowVisible(row);
  }
}

void LiveLogDriver::ShowStatus() {
  const std::string_view text = LiveStatusText(session_.Status());
  if (status_ != nullptr && !text.empty()) {
    status_->ShowResult(std::string(text));
  }
}

void LiveLogDriver::NoteFollow() {
  CheckMenuItem(GetMenu(window_), ID_VIEW_FOLLOW,
                MF_BYCOMMAND | (session_.Follow().On() ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace pelmora::win
