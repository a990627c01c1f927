#pragma once

#include <windows.h>

#include <cstdint>

namespace pelmora {
class LogSession;
}

namespace pelmora::win {

class RecordListWindow;
class StatusBar;

// Keeps the Windows window in step with a log that another process writes: it looks at the file
// when the session's change notification is signalled (the window's message loop waits on it)
// and once a second (for file systems that never notify), and shows the result: new rows, the
// last row in Follow mode, the status of a cut or replaced file in the status bar until the log
// is reloaded. It also carries the user's scrolling, keys and clicks to the session's Follow rules
// and runs Reload (F5). Every rule is the session's; this only translates.
class LiveLogDriver {
 public:
  // The timer it sets on `window`; the window passes its WM_TIMER with this id on.
  static constexpr UINT_PTR kLookTimer = 0x4C4F;

  LiveLogDriver(LogSession& session, HWND window);
  LiveLogDriver(const LiveLogDriver&) = delete;
  LiveLogDriver& operator=(const LiveLogDriver&) = delete;
  ~LiveLogDriver();

  // A log was opened (or the open failed): watch what the session watches now.
  void LogOpened();
  // What the message loop waits on besides messages; null when nothing is watched.
  HANDLE NotificationHandle() const;
  // The handle was signalled.
  void OnNotification();
  // Looks at the file now (the timer, or a notification).
  void Refresh();
  // Opens the path again with the rules re-applied. Returns the reason when it failed.
  void Reload();
  void SetFollow(bool on);
  bool Following() const;

  // What the user did in the list, for the Follow rules.
  void AfterUserScroll();
  void AfterKey(int listKey);
  void AfterClick();

  // Where results are shown; both belong to the window.
  void SetViews(RecordListWindow* list, StatusBar* status) {
    list_ = list;
    status_ = status;
  }

 private:
  void ShowRow(uint32_t row);
  void ShowStatus();
  void NoteFollow();

  LogSession& session_;
  HWND window_;
  RecordListWindow* list_ = nullptr;
  StatusBar* status_ = nullptr;
};

}  // namespace pelmora::win
