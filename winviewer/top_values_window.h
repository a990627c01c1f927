#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

#include "session/window_session.h"

namespace pelmora::win {

// View > Top Values: a modeless window beside the main one with the most frequent values of a
// field over the flagged records, all records or the selected rows. The session counts and
// decides what a double-click flags (Ctrl held: unflags); the window shows the table and hands
// the main window's part of each answer to `apply`.
class TopValuesWindow {
 public:
  TopValuesWindow(WindowSession& window, std::function<void(const WindowUpdate&)> apply,
                  DWORD progressDelayMs);
  ~TopValuesWindow();
  TopValuesWindow(const TopValuesWindow&) = delete;
  TopValuesWindow& operator=(const TopValuesWindow&) = delete;

  // Shows the window (made on first use) with the records choice the flags suggest, and counts.
  void OpenBeside(HWND owner);
  // Counts again with the field and records chosen (the open log changed).
  void Recount();
  bool Visible() const { return window_ != nullptr && IsWindowVisible(window_) != FALSE; }
  HWND Handle() const { return window_; }
  // A double-click on `row` of the table, with Ctrl held or not (what the table's click does).
  void RowDoubleClicked(int row, bool control);
  // The dialog keys (Tab between the controls, Enter on a value, Esc) of a message for this
  // window; true when taken. The main window's message loop hands every message over first.
  bool TranslateDialogKeys(MSG& message) const;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  LRESULT OnNotify(const NMHDR& header);
  void ShowTable();
  void CopyTable();
  void ActivateSelectedRow();

  WindowSession& session_;
  std::function<void(const WindowUpdate&)> apply_;
  DWORD progressDelayMs_;
  HWND window_ = nullptr;
  HWND table_ = nullptr;
  std::wstring cellText_;
};

}  // namespace pelmora::win
