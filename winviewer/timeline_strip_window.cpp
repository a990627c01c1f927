/*
 * Hosts the timeline strip as a child window that draws and reacts through the window session.
 * Create registers the class, makes the window, and only then installs WindowProc, which finds the
 * object through GWLP_USERDATA and passes messages to Handle. Mouse and size events go to the
 * session, and each resulting update goes to the apply callback. Painting fills the rectangles the
 * session lists for the rows the record list shows. One tooltip covers the whole strip and asks
 * for its text on demand.
 */
#include "winviewer/timeline_strip_window.h"

#include <windowsx.h>

#include <commctrl.h>

#include <memory>
#include <utility>

#include "logmodel/wide_text.h"
#include "winviewer/buffered_paint.h"
#include "winviewer/record_list_window.h"

namespace pelmora::win {
namespace {

constexpr wchar_t kClassName[] = L"PelmoraTimelineStrip";

// Splits a system colour into the strip's own red, green and blue.
Rgb SystemRgb(int index) {
  const COLORREF colour = GetSysColor(index);
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

void Fill(HDC dc, const PixelRect& place, Rgb colour) {
  const RECT area{place.left, place.top, place.Right(), place.Bottom()};
  SetBkColor(dc, RGB(colour.red, colour.green, colour.blue));
  // Opaque ExtTextOutW with no text fills the area in the background colour without a brush.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

bool RegisterStripClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // DefWindowProcW serves until Create installs the real procedure on the new window.
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  // An already registered class counts as success, so later strips reuse it.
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
  // Messages sent during creation reach DefWindowProcW, because the object pointer is stored only
  // afterwards.
  strip->window_ =
      CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  // On failure, the unique_ptr frees the half-made object, and its destructor finds no window or
  // tooltip.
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
    // The pointer and procedure are removed first, so messages sent while the window is destroyed
    // do not reach this object.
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
  // One tool spans the whole window, and the tooltip subclasses it to see the mouse itself; the
  // text is asked for through TTN_GETDISPINFOW.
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
  // With no DC, the height falls back to 96 dots per inch.
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) {
    ReleaseDC(window_, dc);
  }
  return TimelineStrip::HeightAt(dpi);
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
      // Leaves the background to OnPaint's buffered drawing.
      return 1;
    case WM_SIZE:
      apply_(session_.ResizeTimeline(LOWORD(lParam), HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      // Capture keeps moves and the release coming while the button is held, even off the strip.
      SetCapture(window_);
      apply_(session_.TimelinePressed(GET_X_LPARAM(lParam)));
      return 0;
    case WM_MOUSEMOVE: {
      const int x = GET_X_LPARAM(lParam);
      apply_(session_.TimelineMoved(x));
      // Another bar, another tooltip.
      if (const std::optional<std::size_t> bar = session_.Timeline().BarAt(x);
          bar != tooltipBar_ && tooltip_ != nullptr) {
        tooltipBar_ = bar;
        // Popping the shown tip makes the next hover send TTN_GETDISPINFOW again, for the new bar.
        SendMessageW(tooltip_, TTM_POP, 0, 0);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // Answered before the capture goes: its WM_CAPTURECHANGED then finds no press to drop.
      const WindowUpdate released = session_.TimelineReleased(GET_X_LPARAM(lParam));
      if (GetCapture() == window_) {
        ReleaseCapture();
      }
      apply_(released);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Also fires when another window takes the capture in the middle of a press, so the session
      // can drop the press.
      apply_(session_.TimelinePressCancelled());
      return 0;
    case WM_NOTIFY: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      if (info->hdr.hwndFrom == tooltip_ && info->hdr.code == TTN_GETDISPINFOW) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(window_, &cursor);
        // The text is kept in a member so that the pointer handed back stays valid after return.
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

void TimelineStripWindow::OnPaint() {
  PAINTSTRUCT paint{};
  const HDC target = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  {
    // The inner scope ends the buffer before EndPaint, while the paint DC is still valid.
    const BufferedPaint buffer(target, client);
    const StripPalette palette{SystemRgb(COLOR_WINDOW), SystemRgb(COLOR_HIGHLIGHT),
                               SystemRgb(COLOR_BTNSHADOW), SystemRgb(COLOR_BTNSHADOW)};
    const RecordListWindow* list = list_();
    // Without a list, the session is told of no rows in view.
    const uint32_t top = list != nullptr ? list->TopRow() : 0;
    const uint32_t shown = list != nullptr ? list->FullyVisibleRowCount() : 0;
    for (const StripRect& each : session_.TimelinePaint(top, shown)) {
      Fill(buffer.dc(), each.place, StripColour(each.role, palette));
    }
  }
  EndPaint(window_, &paint);
}

}  // namespace pelmora::win
