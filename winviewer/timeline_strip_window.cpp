#include "winviewer/timeline_strip_window.h"

#include <windowsx.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "logmodel/wide_text.h"
#include "session/flag_tint.h"
#include "winviewer/buffered_paint.h"
#include "winviewer/record_list_window.h"

namespace pelmora::win {
namespace {

constexpr wchar_t kClassName[] = L"PelmoraTimelineStrip";
// Below this many pixels of movement a press and release is a click, not a drag.
constexpr int kDragThreshold = 3;

Rgb AsRgb(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

void Fill(HDC dc, int left, int top, int width, int height, COLORREF colour) {
  if (width <= 0 || height <= 0) {
    return;
  }
  const RECT area{left, top, left + width, top + height};
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

bool RegisterStripClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

TimelineStripWindow::TimelineStripWindow(WindowSession& window,
                                         std::function<const RecordListWindow*()> list,
                                         std::function<void(const WindowUpdate&)> apply)
    : session_(window), list_(std::move(list)), apply_(std::move(apply)) {}

std::unique_ptr<TimelineStripWindow> TimelineStripWindow::Create(
    HWND parent, int id, WindowSession& window, std::function<const RecordListWindow*()> list,
    std::function<void(const WindowUpdate&)> apply) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterStripClass(instance)) {
    return nullptr;
  }
  std::unique_ptr<TimelineStripWindow> strip(
      new TimelineStripWindow(window, std::move(list), std::move(apply)));
  strip->window_ =
      CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (strip->window_ == nullptr) {
    return nullptr;
  }
  SetWindowLongPtrW(strip->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(strip.get()));
  SetWindowLongPtrW(strip->window_, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(&TimelineStripWindow::WindowProc));
  strip->AddTooltip();
  return strip;
}

TimelineStripWindow::~TimelineStripWindow() {
  if (tooltip_ != nullptr) {
    DestroyWindow(tooltip_);
  }
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    DestroyWindow(window_);
  }
}

void TimelineStripWindow::AddTooltip() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ == nullptr) {
    return;
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(window_);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // The tooltip's text has two lines: the span and the counts.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

int TimelineStripWindow::Height() const {
  const HDC dc = GetDC(window_);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) {
    ReleaseDC(window_, dc);
  }
  return std::max(TimelineStrip::kHeight, MulDiv(TimelineStrip::kHeight, dpi, 96));
}

bool TimelineStripWindow::Shown() const {
  // Its own choice, whether or not the main window is on screen yet.
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TimelineStripWindow::Repaint() const {
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK TimelineStripWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  auto* strip = reinterpret_cast<TimelineStripWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (strip == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return strip->Handle(message, wParam, lParam);
}

LRESULT TimelineStripWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      apply_(session_.ResizeTimeline(LOWORD(lParam), HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      pressX_ = GET_X_LPARAM(lParam);
      dragX_ = *pressX_;
      SetCapture(window_);
      return 0;
    case WM_MOUSEMOVE: {
      const int x = GET_X_LPARAM(lParam);
      if (pressX_) {
        dragX_ = x;
        Repaint();
      }
      // Another bar, another tooltip.
      if (const std::optional<std::size_t> bar = session_.Timeline().BarAt(x);
          bar != tooltipBar_ && tooltip_ != nullptr) {
        tooltipBar_ = bar;
        SendMessageW(tooltip_, TTM_POP, 0, 0);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      OnButtonUp(GET_X_LPARAM(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      if (pressX_) {
        pressX_.reset();
        Repaint();
      }
      return 0;
    case WM_NOTIFY: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      if (info->hdr.hwndFrom == tooltip_ && info->hdr.code == TTN_GETDISPINFOW) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(window_, &cursor);
        tooltipText_ = WideFromUtf8(session_.TimelineTooltip(cursor.x));
        info->lpszText = tooltipText_.data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TimelineStripWindow::OnButtonUp(int x) {
  if (!pressX_) {
    return;
  }
  const int from = *pressX_;
  pressX_.reset();
  if (GetCapture() == window_) {
    ReleaseCapture();
  }
  Repaint();
  apply_(std::abs(x - from) < kDragThreshold ? session_.TimelineClicked(from)
                                             : session_.TimelineDragged(from, x));
}

void TimelineStripWindow::OnPaint() {
  PAINTSTRUCT paint{};
  const HDC target = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  {
    const BufferedPaint buffer(target, client);
    const HDC dc = buffer.dc();
    const COLORREF base = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const Rgb tint = FlagTint(AsRgb(base), AsRgb(highlight));
    // A shade darker than the rows' tint: a bar is thin and must stand out from the grey.
    const COLORREF flagged = RGB(tint.red * 3 / 4, tint.green * 3 / 4, tint.blue * 3 / 4);
    Fill(dc, 0, 0, client.right, client.bottom, base);
    const int bottom = client.bottom;
    for (const TimelineBar& bar : session_.Timeline().Bars()) {
      const int gap = bar.width > 2 ? 1 : 0;
      Fill(dc, bar.left, bottom - bar.height, bar.width - gap, bar.height,
           GetSysColor(COLOR_BTNSHADOW));
      Fill(dc, bar.left, bottom - bar.flaggedHeight, bar.width - gap, bar.flaggedHeight, flagged);
    }
    if (const RecordListWindow* list = list_(); list != nullptr) {
      const uint32_t top = list->TopRow();
      const uint32_t shown = std::max<uint32_t>(list->FullyVisibleRowCount(), 1);
      if (const auto span = session_.TimelineSpanOfRows(top, top + shown - 1)) {
        const RECT frame{span->first, 0, std::max(span->second, span->first + 1), bottom};
        const HBRUSH brush = CreateSolidBrush(highlight);
        FrameRect(dc, &frame, brush);
        DeleteObject(brush);
      }
    }
    if (pressX_ && std::abs(dragX_ - *pressX_) >= kDragThreshold) {
      const RECT chosen{std::min(*pressX_, dragX_), 0, std::max(*pressX_, dragX_), bottom};
      InvertRect(dc, &chosen);
    }
    const HBRUSH edge = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &client, edge);
    DeleteObject(edge);
  }
  EndPaint(window_, &paint);
}

}  // namespace pelmora::win
