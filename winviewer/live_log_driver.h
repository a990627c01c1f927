#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace pelmora {
class WindowSession;
struct WindowUpdate;
}  // namespace pelmora

namespace pelmora::win {

// The timer and notification adapter for a log that another process writes: the window's
// message loop waits on the session's change notification; a notification starts the session's
// gathering delay (during which the loop stops waiting on it), and the look timer runs at the
// session's interval for file systems that never notify. Each look goes to the session, and its
// answer to the window. Every rule is the session's; this only translates.
class LiveLogDriver {
 public:
  // The timers it sets on `window`; the window passes its WM_TIMER with these ids on.
  static constexpr UINT_PTR kLookTimer = 0x4C4F;
  static constexpr UINT_PTR kGatherTimer = 0x4C50;

  using Apply = std::function<void(const WindowUpdate&)>;
  LiveLogDriver(WindowSession& session, HWND window, Apply apply);
  LiveLogDriver(const LiveLogDriver&) = delete;
  LiveLogDriver& operator=(const LiveLogDriver&) = delete;
  ~LiveLogDriver();

  // A log was opened (or the open failed): watch what the session watches now.
  void LogOpened();
  // What the message loop waits on besides messages; null when nothing is watched or while a
  // burst of notifications is being gathered.
  HANDLE NotificationHandle() const;
  // The handle was signalled.
  void OnNotification();
  // One of the two timers fired.
  void OnTimer(UINT_PTR timer);
  // Looks at the file now.
  void Refresh();

 private:
  WindowSession& session_;
  HWND window_;
  Apply apply_;
  bool gathering_ = false;
};

}  // namespace pelmora::win
