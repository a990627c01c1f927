#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "session/window_texts.h"

namespace pelmora::win {

// Progress of a long command that runs on the window's thread, over `total` items. Nothing appears
// for a short one; once the session's delay for it has passed (from `usualDelayMs`), a small
// window with the session's label, a bar and Cancel appears over the owner, which is disabled
// meanwhile, and the messages of both keep flowing while the work goes on.
class ProgressWindow {
 public:
  ProgressWindow(HWND owner, LongCommand command, uint64_t total, DWORD usualDelayMs);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Reports `done` of the total; false once the user has cancelled.
  bool Update(uint64_t done);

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
