#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logmodel/log_record.h"
#include "scratch_local_app_data_win32.h"
#include "scratch_registry_key_win32.h"
#include "winviewer/pelmora_log_dlg.h"

namespace pelmora::test {

// Makes the file `size` bytes long, the new part a hole that takes no disk (sparse on NTFS; a
// plain truncate under Wine).
void GrowSparse(const std::string& path, uint64_t size);

// `count` records, record i at second firstTime + i, Thread i % 7, Event 100 + i % 50 (so Event Id
// 135 matches records 35, 85, 135, ...), IP 10.0.0.(i % 9), Message Id "id<i>", Description
// "record <i>".
std::vector<LogRecord> NumberedRecords(uint32_t count, uint32_t firstTime);

// The real main window, made from its template in this process and driven with the messages a
// user's input produces. HKEY_CURRENT_USER is a scratch key for each test, so the recent files
// and the placement the window writes never reach the user's settings.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window as the program does for a start on `path` (without its own loop).
  HWND Start(const std::string& path = {});
  win::CPelmoraLogDlg& Dialog() { return *dialog_; }
  HWND Window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  HWND List() const { return Item(1000); }

  // Lets the window handle what was posted to it.
  void Pump() const;
  void Click(int id) const;
  void Command(int id) const;
  void SetText(int id, const std::string& text) const;
  void ChooseField(int index) const;
  void KeyToList(WPARAM key, bool control = false, bool shift = false) const;
  void ClickRow(int64_t visibleRow, bool control = false, bool shift = false) const;
  // A key pressed where the focus is, through the window's own message loop: the menu keys
  // (accelerators) and the dialog keys first, as the program's loop does.
  void PressKey(WPARAM key, bool control = false, bool shift = false) const;
  // Answers the next modal dialog titled `title` that opens: `answer` gets its window once it is
  // up (a timer looks for it while the dialog's own loop runs).
  static void AnswerDialog(const char* title, std::function<void(HWND)> answer);
  // A status bar part's text (0 the result, 1 the focused record, 2 the counts).
  std::string StatusText(int part) const;

  std::string Title() const;
  std::string Text(int id) const;
  int FieldIndex() const;
  // Selected rows of the list, as LVM_GETNEXTITEM walks them.
  std::vector<int64_t> SelectedRows() const;
  int64_t FocusedRow() const;
  LRESULT ListCount() const;
  // The clipboard's CF_UNICODETEXT as UTF-8, or nothing when it holds none.
  std::optional<std::string> ClipboardText() const;
  void EmptyTheClipboard() const;
  // The text of recent-files slot n as stored.
  std::string RecentSlot(int slot) const;
  // The File menu's item texts.
  std::vector<std::string> FileMenuItems() const;

  std::vector<std::string> messages_;

 private:
  std::unique_ptr<ScratchRegistryKey> profile_;
  std::unique_ptr<ScratchLocalAppData> localAppData_;
  std::unique_ptr<win::CPelmoraLogDlg> dialog_;
  HWND window_ = nullptr;
};

}  // namespace pelmora::test
