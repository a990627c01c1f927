/*
 * Draws flag marks straight onto a window's own vertical scroll bar. Runs measures the track
 * between the arrows, fetches runs from the source for that height and caches them. Draw turns the
 * runs into stripes and fills them through the window DC, so it must follow each scroll bar
 * repaint.
 */
#include "winviewer/scroll_bar_marks.h"

#include <algorithm>
#include <utility>

#include "session/shown_flag_marks.h"

namespace pelmora::win {

void ScrollBarMarks::SetSource(Source source) {
  source_ = std::move(source);
  Invalidate();
}

std::optional<RECT> ScrollBarMarks::Track(HWND window) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  // No info, or a bar that is hidden or off screen, means no track and so no marks.
  if (!GetScrollBarInfo(window, OBJID_VSCROLL, &info) ||
      (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0) {
    return std::nullopt;
  }
  RECT frame{};
  GetWindowRect(window, &frame);
  RECT track = info.rcScrollBar;
  // Screen coordinates are shifted to the window's frame, the origin GetWindowDC draws from.
  OffsetRect(&track, -frame.left, -frame.top);
  track.top += info.dxyLineButton;
  track.bottom -= info.dxyLineButton;
  if (track.bottom <= track.top || track.right <= track.left) {
    return std::nullopt;
  }
  return track;
}

const std::vector<MarkRun>& ScrollBarMarks::Runs(HWND window) {
  const std::optional<RECT> track = Track(window);
  const int height = track ? static_cast<int>(track->bottom - track->top) : 0;
  // A height of 0 (no track) is cached like any other and gives empty runs.
  if (cachedFor_ != height) {
    runs_ = source_ && height > 0 ? source_(height) : std::vector<MarkRun>{};
    cachedFor_ = height;
  }
  return runs_;
}

void ScrollBarMarks::Draw(HWND window) {
  const std::vector<MarkRun>& runs = Runs(window);
  const std::optional<RECT> track = Track(window);
  if (runs.empty() || !track) {
    return;
  }
  HDC dc = GetWindowDC(window);
  if (dc == nullptr) {
    return;
  }
  // The highlight colour shows in light and dark schemes alike.
  const HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
  for (const MarkStripe& stripe :
       MarkStripes(runs, track->right - track->left, track->bottom - track->top)) {
    const RECT mark{track->left + stripe.left, track->top + stripe.top,
                    track->left + stripe.left + stripe.width,
                    track->top + stripe.top + stripe.height};
    FillRect(dc, &mark, brush);
  }
  ReleaseDC(window, dc);
}

}  // namespace pelmora::win
