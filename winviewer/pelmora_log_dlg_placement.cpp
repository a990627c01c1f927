// Where the main window stands on the screens (restored at start, saved on every move and resize)
// and how its list and status bar fill it.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "session/control_table.h"
#include "session/saved_placement.h"
#include "session/window_layout.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/resource_ids.h"
#include "winviewer/status_bar.h"
#include "winviewer/timeline_strip_window.h"

namespace pelmora::win {

namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& work = info.rcWork;
    auto& list = *reinterpret_cast<std::vector<WindowRect>*>(areas);
    const WindowRect area{work.left, work.top, work.right, work.bottom};
    // The primary display first.
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
      list.insert(list.begin(), area);
    } else {
      list.push_back(area);
    }
  }
  return TRUE;
}

// The work areas of the displays as they are now, the primary one first.
std::vector<WindowRect> CurrentScreens() {
  std::vector<WindowRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace

void CPelmoraLogDlg::RestoreWindowPlacement() {
  const StartPlacement start = PlacementForStart(CurrentScreens());
  if (start.frame) {
    MoveWindow(window_, start.frame->left, start.frame->top, start.frame->right - start.frame->left,
               start.frame->bottom - start.frame->top, TRUE);
  } else {
    CentreOnDisplay();
  }
  // Maximised over the rectangle just given, which the system keeps as the one to return to.
  if (start.show == WindowShow::kMaximised) {
    ShowWindow(window_, SW_SHOWMAXIMIZED);
  }
}

void CPelmoraLogDlg::CentreOnDisplay() {
  RECT frame{};
  GetWindowRect(window_, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const WindowRect place = CentredIn({work.left, work.top, work.right, work.bottom},
                                     frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPelmoraLogDlg::SaveWindowPlacement() {
  if (!initialised_ || IsIconic(window_)) {
    return;
  }
  if (IsZoomed(window_)) {
    // The normal rectangle was stored while the window had it, unless a move had not been
    // stored yet when the window was maximised.
    if (unstoredNormalFrame_) {
      const RECT& moved = *unstoredNormalFrame_;
      (void)SaveWindowState(
          WindowShow::kNormal,
          FrameRect(moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top),
          CurrentScreens());
    }
    unstoredNormalFrame_.reset();
    (void)SaveWindowState(WindowShow::kMaximised, std::nullopt, CurrentScreens());
    return;
  }
  unstoredNormalFrame_.reset();
  RECT frame{};
  GetWindowRect(window_, &frame);
  (void)SaveWindowState(
      WindowShow::kNormal,
      FrameRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top),
      CurrentScreens());
}

void CPelmoraLogDlg::OnSize(WPARAM sizeType) {
  if (!initialised_ || IsIconic(window_) || sizeType == SIZE_MINIMIZED) {
    return;
  }
  SaveWindowPlacement();
  LayoutStatusBar();
}

void CPelmoraLogDlg::OnGetMinMaxInfo(MINMAXINFO& limits) const {
  // The least client area is in dialog units, so that it grows with the font and the DPI as the
  // controls do; the menu bar, the status bar and the frame come on top of it.
  RECT least{0, 0, kMinimumClientDu.width, kMinimumClientDu.height};
  if (!MapDialogRect(window_, &least)) {
    return;
  }
  least.bottom += status_ != nullptr ? status_->Height() : 0;
  // The timeline strip comes on top of the list's least room, not out of it.
  if (timeline_ != nullptr && timeline_->Shown()) {
    least.bottom += timeline_->Height() + MulDiv(2, HIWORD(GetDialogBaseUnits()), 8);
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  if (!AdjustWindowRectEx(&least, style, GetMenu(window_) != nullptr, exStyle)) {
    return;
  }
  limits.ptMinTrackSize.x = std::max<LONG>(limits.ptMinTrackSize.x, least.right - least.left);
  limits.ptMinTrackSize.y = std::max<LONG>(limits.ptMinTrackSize.y, least.bottom - least.top);
}

void CPelmoraLogDlg::LayoutStatusBar() {
  if (status_ != nullptr) {
    status_->Resize();
  }
  StretchList();
}

void CPelmoraLogDlg::StretchList() {
  const HWND list = GetDlgItem(window_, IDC_RECORD_LIST);
  if (list == nullptr) {
    return;
  }
  RECT current{};
  GetWindowRect(list, &current);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&current), 2);
  RECT client{};
  GetClientRect(window_, &client);
  int top = listTop_ > 0 ? listTop_ : current.top;
  if (timeline_ != nullptr && timeline_->Shown()) {
    // The strip takes the list's top, full list width; the list starts below it.
    const int stripHeight = timeline_->Height();
    const WindowRect strip =
        StretchedList({current.left, top, current.right, top + stripHeight}, client.right,
                      client.bottom, status_ != nullptr ? status_->Height() : 0);
    MoveWindow(timeline_->Handle(), strip.left, top, strip.right - strip.left, stripHeight, TRUE);
    top += stripHeight + MulDiv(2, HIWORD(GetDialogBaseUnits()), 8);
  }
  const WindowRect place =
      StretchedList({current.left, top, current.right, current.bottom}, client.right, client.bottom,
                    status_ != nullptr ? status_->Height() : 0);
  MoveWindow(list, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

}  // namespace pelmora::win
