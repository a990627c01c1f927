#include "winviewer/live_log_driver.h"

#include <utility>

#include "session/window_session.h"

namespace pelmora::win {

LiveLogDriver::LiveLogDriver(WindowSession& session, HWND window, Apply apply)
    : session_(session), window_(window), apply_(std::move(apply)) {}

LiveLogDriver::~LiveLogDriver() {
  if (IsWindow(window_)) {
    KillTimer(window_, kLookTimer);
    KillTimer(window_, kGatherTimer);
  }
}

void LiveLogDriver::LogOpened() {
  if (session_.Session().HasLog()) {
    SetTimer(window_, kLookTimer, static_cast<UINT>(kLiveLookInterval.count()), nullptr);
  } else {
    KillTimer(window_, kLookTimer);
  }
}

HANDLE LiveLogDriver::NotificationHandle() const {
  const intptr_t handle = session_.Session().ChangeNotificationHandle();
  return handle == -1 || gathering_ ? nullptr : reinterpret_cast<HANDLE>(handle);
}

void LiveLogDriver::OnNotification() {
  if (session_.Session().TakeChangeNotifications() && !gathering_) {
    // A writer flushing record by record notifies thousands of times a second; waking for each
    // costs more than the looks themselves. Sleep through the rest until the look.
    gathering_ = true;
    SetTimer(window_, kGatherTimer, static_cast<UINT>(kNotificationGathering.count()), nullptr);
  }
}

void LiveLogDriver::OnTimer(UINT_PTR timer) {
  if (timer == kGatherTimer) {
    KillTimer(window_, kGatherTimer);
    // Drained before the look, so that a change after it wakes the next one.
    [[maybe_unused]] const bool pending = session_.Session().TakeChangeNotifications();
    gathering_ = false;
  }
  Refresh();
}

void LiveLogDriver::Refresh() {
  apply_(session_.LiveLook());
}

}  // namespace pelmora::win
