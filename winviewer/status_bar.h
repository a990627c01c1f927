#pragma once

#include <windows.h>

#include <string>

namespace pelmora {
class LogSession;
}

namespace pelmora::win {

// The main window's status bar: the last search, Go to, export or open result on the left (it
// gives way first when the window is narrow), the focused record with its time, and the record,
// flagged and selected counts on the right. The texts are the session's.
class StatusBar {
 public:
  enum Part { kResult = 0, kFocus = 1, kCounts = 2 };

  // Creates the bar along the bottom edge of `parent`, as a child with id IDC_STATUS_BAR.
  explicit StatusBar(HWND parent);
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  HWND Handle() const { return bar_; }
  // Follows the parent's new size (its WM_SIZE).
  void Resize();
  // The bar's height in the parent's client area.
  int Height() const;

  // The counts and the focused record as the session has them now.
  void Refresh(const LogSession& session);
  // `text` is UTF-8, as every text inside the program is.
  void ShowResult(const std::string& text);

  // A part's text, as UTF-8.
  std::string PartText(Part part) const;

 private:
  void SetUtf8Part(Part part, const std::string& utf8);
  void LayoutParts();

  HWND bar_;
  std::string focusUtf8_;
  std::string countsUtf8_;
};

}  // namespace pelmora::win
