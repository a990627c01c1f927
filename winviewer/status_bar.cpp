/*
 * Wraps a common-control status bar with three parts: a free result text, the focused record and
 * the counts. Refresh takes the last two from the session as UTF-8 and lays out the part widths by
 * measuring them in the bar's font; ShowResult sets the first. The methods skip the window work
 * when the bar could not be made.
 */
#include "winviewer/status_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "logmodel/wide_text.h"
#include "session/log_session.h"
#include "session/number_text.h"
#include "session/status_bar_parts.h"
#include "session/status_line.h"
#include "winviewer/resource_ids.h"

namespace pelmora::win {

// Made with zero size, because a status bar places itself along its parent's bottom edge.
StatusBar::StatusBar(HWND parent)
    : bar_(CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(IDC_STATUS_BAR),
                           GetModuleHandleW(nullptr), nullptr)) {
  if (bar_ != nullptr) {
    // The dialog's font, not the bar's default one.
    SendMessageW(bar_, WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
  }
  LayoutParts();
}

void StatusBar::Resize() {
  if (bar_ == nullptr) {
    return;
  }
  // An empty WM_SIZE lets the bar re-place itself under the parent's new client area before the
  // parts are sized.
  SendMessageW(bar_, WM_SIZE, 0, 0);
  LayoutParts();
}

int StatusBar::Height() const {
  RECT rect{};
  // Without a bar or its rectangle, the height is 0.
  if (bar_ == nullptr || !GetWindowRect(bar_, &rect)) {
    return 0;
  }
  return rect.bottom - rect.top;
}

void StatusBar::LayoutParts() {
  if (bar_ == nullptr) {
    return;
  }
  HDC dc = GetDC(bar_);
  // Text is measured in the bar's own font, which is put back before the DC is released.
  const HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar_, WM_GETFONT, 0, 0)));
  auto widthOf = [dc](const std::string& utf8) {
    const std::wstring text = WideFromUtf8(utf8);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  const int focus = widthOf(focusUtf8_);
  const int counts = widthOf(countsUtf8_);
  SelectObject(dc, previous);
  ReleaseDC(bar_, dc);
  RECT client{};
  GetClientRect(bar_, &client);
  const std::array<int, 3> edges =
      StatusPartEdges(client.right, GetSystemMetrics(SM_CXVSCROLL), focus, counts);
  SendMessageW(bar_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void StatusBar::Refresh(const LogSession& session) {
  StatusLine line = StatusLineOf(session, LocaleDigitGrouping());
  // Byte lengths stand in for widths: the parts are re-measured only when a text's length changes,
  // so an update of the same length keeps the last layout.
  const bool widthsChanged =
      line.focus.size() != focusUtf8_.size() || line.counts.size() != countsUtf8_.size();
  focusUtf8_ = std::move(line.focus);
  countsUtf8_ = std::move(line.counts);
  if (widthsChanged) {
    LayoutParts();
  }
  SetUtf8Part(kFocus, focusUtf8_);
  SetUtf8Part(kCounts, countsUtf8_);
}

void StatusBar::ShowResult(const std::string& text) {
  if (bar_ == nullptr) {
    return;
  }
  // Paths and search texts are UTF-8 like the session's own words and separators.
  const std::wstring shown = WideFromUtf8(text);
  SendMessageW(bar_, SB_SETTEXTW, kResult, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::SetUtf8Part(Part part, const std::string& utf8) {
  if (bar_ != nullptr) {
    const std::wstring wide = WideFromUtf8(utf8);
    SendMessageW(bar_, SB_SETTEXTW, static_cast<WPARAM>(part),
                 reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

std::string StatusBar::PartText(Part part) const {
  if (bar_ == nullptr) {
    return {};
  }
  // LOWORD holds the length in characters; the buffer adds one for the terminator.
  const auto length = LOWORD(SendMessageW(bar_, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(bar_, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
  return Utf8FromWide(text.data());
}

}  // namespace pelmora::win
