#pragma once

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/window_session.h"
#include "session/window_texts.h"

namespace pelmora::win {

class RecordListWindow;
class StatusBar;
class LiveLogDriver;
class TimelineStripWindow;
class TopValuesWindow;

// The Windows program's one window, made from dialog template 102: the record list, the flag
// search, the flagged-only view with its navigation, the clipboard copy, Go to, the export, the
// status bar, the recent files and the saved placement. Every rule is the session's; the handlers
// here turn control events into session calls and session results into control updates, the same
// calls the Qt window makes.
class CPelmoraLogDlg {
 public:
  // `paths` (from the command line) are opened as one list at the end of the initialisation.
  explicit CPelmoraLogDlg(std::vector<std::string> paths);
  // One log, or none when `path` is empty.
  explicit CPelmoraLogDlg(const std::string& path);
  ~CPelmoraLogDlg();
  CPelmoraLogDlg(const CPelmoraLogDlg&) = delete;
  CPelmoraLogDlg& operator=(const CPelmoraLogDlg&) = delete;

  // Runs the window until it is closed, with a message loop of its own that gives the menu keys
  // (the accelerator table) and the dialog keys (Tab, Enter) their meaning.
  void RunModal(HWND parent);
  // What that loop does with each message before dispatching it; true when it was taken as a
  // command or a dialog key. A caller with a loop of its own calls it too.
  bool TranslateKeys(MSG& message);
  // The same window without a loop of its own, for a caller that runs one (tests); it is
  // destroyed when closed or with this object.
  HWND CreateModeless(HWND parent);

  HWND Handle() const { return window_; }
  LogSession& Session() { return windowSession_.Session(); }
  RecordListWindow* List() const;
  TopValuesWindow* TopValues() const { return topValues_.get(); }
  const TimelineStrip& Timeline() const { return windowSession_.Timeline(); }
  StatusBar* Status() const { return status_.get(); }

  // The one way every file is opened: the command line, File > Open and the recent files.
  void OpenLogFile(const std::string& path);
  // Several logs, or a folder of them, as one list in time order: a multiple choice in File >
  // Open, File > Open Folder..., several files dropped.
  void OpenLogFiles(const std::vector<std::string>& paths);

  // How long a search or copy runs before its progress window appears.
  void SetProgressDelay(DWORD milliseconds) { progressDelayMs_ = milliseconds; }
  // The largest clipboard text a copy builds before it gives up with a message.
  void SetCopyLimit(uint64_t bytes) { copyLimit_ = bytes; }
  // Where the window's messages go (a message box by default; tests collect them instead).
  void SetMessageSink(std::function<void(const std::string&)> sink) {
    messageSink_ = std::move(sink);
  }
  // What shows the list's context menu at a screen point and answers the item id chosen (0 for
  // none): TrackPopupMenuEx by default; tests answer instead.
  void SetMenuTracker(std::function<UINT(HMENU, POINT)> tracker) {
    menuTracker_ = std::move(tracker);
  }

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void OnInitDialog();
  void OnCommand(int id, int notification);
  LRESULT OnNotify(const NMHDR& header);
  void OnSize(WPARAM sizeType);
  void OnGetMinMaxInfo(MINMAXINFO& limits) const;
  void Close();

  void OnFileOpen();
  void OnOpenFolder();
  void OnDropFiles(HDROP drop);
  void OnRecentFile(int slot);
  void RebuildRecentMenu();
  // Flag, Unflag and Keep: the field and the Containing text, with a progress window.
  void OnFlagCommand(LongCommand command);
  void OnUndo(bool fromKey);
  void OnFlaggedOnlyClicked();
  void OnStep(NavigationStep step);
  void OnClearFlags();
  void OnCopy(bool fromKey);
  void OnSelectAll(bool fromKey);
  void OnFind();
  void OnGoTo();
  // Asks for the record's note and hands the answer to the session.
  void AskNote(const NotePrompt& prompt);
  void OnExport();
  // File > Open Flags... and File > Save Flags As... (pelmora_log_dlg_flag_file.cpp).
  void OnOpenFlags();
  void OnSaveFlagsAs();
  void OnStepFromFocus(bool forward);
  void OnListSelectionChanged(const NMITEMACTIVATE& change);
  void OnCellDoubleClicked(int64_t row, int column);
  // WM_CONTEXTMENU (pelmora_log_dlg_cell_menu.cpp); false when it is not the list's.
  bool OnContextMenu(HWND from, LPARAM lParam);
  void OnCharInList(UINT character);
  void OnTimelineToggled();
  void OnTopValues();

  // Shows everything a command's answer says the window must now show.
  void ApplyUpdate(const WindowUpdate& update);
  void FlagsChanged();
  void RefreshStatus();
  void ShowResult(const std::string& text);
  void Report(const std::string& text);
  void RestoreWindowPlacement();
  void CentreOnDisplay();
  void SaveWindowPlacement();
  void StretchList();
  void LayoutStatusBar();
  HMENU FileMenu() const;
  HMENU encodingMenu_ = nullptr;  // View > Encoding; the menu bar owns it

  static constexpr UINT_PTR kPlacementTimer = 0x504C;
  std::optional<RECT> unstoredNormalFrame_;  // moved to, not stored yet (kPlacementTimer runs)

  std::vector<std::string> startPaths_;
  WindowSession windowSession_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::unique_ptr<StatusBar> status_;
  std::unique_ptr<LiveLogDriver> live_;
  std::unique_ptr<TimelineStripWindow> timeline_;
  std::unique_ptr<TopValuesWindow> topValues_;
  int listTop_ = 0;  // where the template puts the list; the strip, when shown, takes its top
  std::string lastGoTo_;
  bool initialised_ = false;
  DWORD progressDelayMs_ = static_cast<DWORD>(kProgressDelay.count());
  uint64_t copyLimit_;
  std::function<void(const std::string&)> messageSink_;
  std::function<UINT(HMENU, POINT)> menuTracker_;
  std::vector<std::string> pendingMessages_;
};

}  // namespace pelmora::win
