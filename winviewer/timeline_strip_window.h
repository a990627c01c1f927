#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "session/window_session.h"

namespace pelmora::win {

class RecordListWindow;

// The strip of bars above the record list: records per time bucket, the flagged part of each in
// the flag tint and the rows in view framed. It fills what the session's paint list holds and
// hands the mouse, tooltips and its size to the session; the answers go to `apply`.
class TimelineStripWindow {
 public:
  // Makes the strip as the child `id` of `parent`; null when the window cannot be made.
  static std::unique_ptr<TimelineStripWindow> Create(
      HWND parent, int id, WindowSession& window, std::function<const RecordListWindow*()> list,
      std::function<void(const WindowUpdate&)> apply);
  ~TimelineStripWindow();
  TimelineStripWindow(const TimelineStripWindow&) = delete;
  TimelineStripWindow& operator=(const TimelineStripWindow&) = delete;

  HWND Handle() const { return window_; }
  // The strip's height in pixels for the window's resolution.
  int Height() const;
  void Repaint() const;
  // Whether the strip is to be shown (View > Timeline), the main window on screen or not.
  bool Shown() const;

 private:
  TimelineStripWindow(WindowSession& window, std::function<const RecordListWindow*()> list,
                      std::function<void(const WindowUpdate&)> apply);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void AddTooltip();

  WindowSession& session_;
  std::function<const RecordListWindow*()> list_;
  std::function<void(const WindowUpdate&)> apply_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  std::wstring tooltipText_;
  std::optional<std::size_t> tooltipBar_;
};

}  // namespace pelmora::win
