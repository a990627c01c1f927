#include "winviewer/status_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "session/log_session.h"
#include "session/number_text.h"
#include "session/status_bar_parts.h"
#include "session/status_line.h"
#include "winviewer/resource_ids.h"

namespace pelmora::win {

namespace {

// What the session puts between the parts of a status text: a middle dot between blanks.
constexpr std::string_view kSessionSeparator = " \xC2\xB7 ";

std::wstring Widened(const std::string& text, UINT codePage = CP_UTF8) {
  const int length =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace

StatusBar::StatusBar(HWND parent)
    : bar_(CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0,
                           0, parent, reinterpret_cast<HMENU>(IDC_STATUS_BAR),
                           GetModuleHandleA(nullptr), nullptr)) {
  if (bar_ != nullptr) {
    // The dialog's font, not the bar's default one.
    SendMessageA(bar_, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
  }
  LayoutParts();
}

void StatusBar::Resize() {
  if (bar_ == nullptr) {
    return;
  }
  SendMessageA(bar_, WM_SIZE, 0, 0);
  LayoutParts();
}

int StatusBar::Height() const {
  RECT rect{};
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
  const HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar_, WM_GETFONT, 0, 0)));
  auto widthOf = [dc](const std::string& utf8) {
    const std::wstring text = Widened(utf8);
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
  SendMessageA(bar_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void StatusBar::Refresh(const LogSession& session) {
  StatusLine line = StatusLineOf(session, LocaleDigitGrouping());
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
  // The session joins the parts of a result (a path or search text in the user's code page)
  // with its own UTF-8 separator: each part is converted from the code page, the separator
  // from UTF-8, so that neither shows as stray characters.
  std::wstring shown;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t separator = rest.find(kSessionSeparator);
    shown += Widened(std::string(rest.substr(0, separator)), CP_ACP);
    if (separator == std::string_view::npos) {
      break;
    }
    shown += Widened(std::string(kSessionSeparator), CP_UTF8);
    rest.remove_prefix(separator + kSessionSeparator.size());
  }
  SendMessageW(bar_, SB_SETTEXTW, kResult, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::SetUtf8Part(Part part, const std::string& utf8) {
  if (bar_ != nullptr) {
    const std::wstring wide = Widened(utf8);
    SendMessageW(bar_, SB_SETTEXTW, static_cast<WPARAM>(part),
                 reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

std::string StatusBar::PartText(Part part) const {
  if (bar_ == nullptr) {
    return {};
  }
  const auto length = LOWORD(SendMessageA(bar_, SB_GETTEXTLENGTHA, static_cast<WPARAM>(part), 0));
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(bar_, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

}  // namespace pelmora::win
