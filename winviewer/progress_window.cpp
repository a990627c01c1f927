/*
 * Shows a delayed progress dialog for long work run on the window's own thread. The constructor
 * takes its show delay from ProgressDelay and shows the dialog at once when that is zero. The work
 * calls Update with its count. Update lets at most one call in 30 ms through; that call shows the
 * dialog once the delay has passed, moves the bar and pumps the thread's messages. DialogProc
 * marks a cancel, which Update returns to the work. The destructor re-enables the owner and
 * destroys the dialog. g_current holds the last dialog shown, for Current.
 */
#include "winviewer/progress_window.h"

#include <commctrl.h>

#include "winviewer/resource_ids.h"
#include "winviewer/window_text.h"

namespace pelmora::win {

namespace {

// How often the work lets the window's messages through; often enough to feel immediate.
constexpr DWORD kPumpIntervalMs = 30;
// The bar's range. For example, 3 done of 8 sets the position to 3 * 1000 / 8 = 375.
constexpr int kBarSteps = 1000;

HWND g_current = nullptr;

}  // namespace

ProgressWindow::ProgressWindow(HWND owner, LongCommand command, uint64_t total, DWORD usualDelayMs)
    : owner_(owner),
      label_(ProgressLabel(command)),
      total_(total),
      showAfterMs_(static_cast<DWORD>(
          ProgressDelay(command, total, std::chrono::milliseconds{usualDelayMs}).count())),
      started_(GetTickCount()),
      lastPump_(started_) {
  // A zero delay shows the dialog before any work starts.
  if (showAfterMs_ == 0) {
    Show();
  }
}

ProgressWindow::~ProgressWindow() {
  if (window_ == nullptr) {
    return;
  }
  // The owner first, so that the activation goes back to it and not to another program.
  if (ownerWasEnabled_ && owner_ != nullptr) {
    EnableWindow(owner_, TRUE);
  }
  DestroyWindow(window_);
  // g_current is cleared only if it still names this dialog.
  if (g_current == window_) {
    g_current = nullptr;
  }
}

HWND ProgressWindow::Current() {
  return g_current;
}

INT_PTR CALLBACK ProgressWindow::DialogProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // lParam is the ProgressWindow passed to CreateDialogParamW. Messages that arrive before
    // WM_INITDIALOG find no pointer and return FALSE.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    return TRUE;
  }
  auto* progress = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, DWLP_USER));
  if (progress == nullptr) {
    return FALSE;
  }
  // Cancel and the close box only mark the cancel and grey the button. The dialog stays open until
  // the work returns and the destructor runs.
  if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ||
      (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) {
    progress->cancelled_ = true;
    EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
    return TRUE;
  }
  return FALSE;
}

void ProgressWindow::Show() {
  window_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PROGRESS), owner_,
                               &ProgressWindow::DialogProc, reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) {
    return;
  }
  g_current = window_;
  SetDialogItemTextUtf8(window_, IDC_PROGRESS_TEXT, label_);
  SendDlgItemMessageW(window_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, kBarSteps);
  if (owner_ != nullptr) {
    ownerWasEnabled_ = IsWindowEnabled(owner_) != FALSE;
    EnableWindow(owner_, FALSE);
  }
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
}

bool ProgressWindow::Update(uint64_t done) {
  const DWORD now = GetTickCount();
  // The unsigned subtraction stays correct when GetTickCount wraps. Throttled calls neither
  // repaint nor pump.
  if (now - lastPump_ < kPumpIntervalMs) {
    return !cancelled_;
  }
  lastPump_ = now;
  if (window_ == nullptr && now - started_ >= showAfterMs_) {
    Show();
  }
  if (window_ != nullptr && total_ > 0) {
    const auto step = static_cast<WPARAM>(done >= total_ ? kBarSteps : done * kBarSteps / total_);
    SendDlgItemMessageW(window_, IDC_PROGRESS_BAR, PBM_SETPOS, step, 0);
  }
  PumpMessages();
  return !cancelled_;
}

void ProgressWindow::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is posted again for the outer loop, and the work is cancelled.
    if (message.message == WM_QUIT) {
      // Kept for the loop that owns it.
      PostQuitMessage(static_cast<int>(message.wParam));
      cancelled_ = true;
      return;
    }
    // IsDialogMessageW gives the dialog its keys, such as Esc and Enter on Cancel.
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace pelmora::win
