#include "winviewer/scroll_bar_marks.h"

#include <algorithm>
#include <utility>

namespace pelmora::win {

void ScrollBarMarks::SetSource(Source source) {
  source_ = std::move(source);
  Invalidate();
}

std::optional<RECT> ScrollBarMarks::Track(HWND window) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!GetScrollBarInfo(window, OBJID_VSCROLL, &info) ||
      (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0) {
    return std::nullopt;
  }
  RECT frame{};
  GetWindowRect(window, &frame);
  RECT track = info.rcScrollBar;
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
  // A narrow stripe in the middle of the track, so the thumb stays visible on both sides of it
  // even where flags lie close together, in the highlight colour of light and dark schemes alike.
  const int width = track->right - track->left;
  const int stripe = std::max(3, width / 3);
  const int inset = (width - stripe) / 2;
  HDC dc = GetWindowDC(window);
  if (dc == nullptr) {
    return;
  }
  const HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
  for (const MarkRun& run : runs) {
    // A lone pixel row is hard to see: every mark is at least two pixels high.
    const int top = track->top + run.first;
    const RECT mark{track->left + inset, top, track->left + inset + stripe,
                    std::min<LONG>(top + std::max(2, run.count), track->bottom)};
    FillRect(dc, &mark, brush);
  }
  ReleaseDC(window, dc);
}

}  // namespace pelmora::win
