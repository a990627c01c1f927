#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace pelmora::win {

// Progress of a long search or copy that runs on the window's thread. Nothing appears for a short
// one; once `showAfter` has passed, a small window with a bar and Cancel appears over the owner,
// which is disabled meanwhile, and the messages of both keep flowing while the work goes on.
class ProgressWindow {
 public:
  ProgressWindow(HWND owner, std::string label, uint64_t total, DWORD showAfterMs);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Reports `done` of the total; false once the user has cancelled.
  bool Update(uint64_t done);

  bool Cancelled() const { return cancelled_; }
  HWND Handle() const { return window_; }

  // The progress window shown now, if any (for tests that press its Cancel).
  static HWND Current();

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Show();
  void PumpMessages();

  HWND owner_;
  std::string label_;
  uint64_t total_;
  DWORD showAfterMs_;
  DWORD started_;
  DWORD lastPump_;
  HWND window_ = nullptr;
  bool ownerWasEnabled_ = false;
  bool cancelled_ = false;
};

}  // namespace pelmora::win
