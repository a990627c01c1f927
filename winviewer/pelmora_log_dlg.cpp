/*
 * Runs the main window as a modeless dialog with its own message loop, which wakes for messages
 * and for the live log's change notification alike. DialogProc ties the object to the window at
 * WM_INITDIALOG and lets go of it at WM_NCDESTROY, and clearing window_ there is what ends
 * RunModal. Handle routes each message; nearly every command asks windowSession_ for a
 * WindowUpdate and passes it to ApplyUpdate, so the session decides and this class only moves its
 * answers into the controls. Commands that would start a second long run return at once while the
 * session is Busy.
 */
#include "winviewer/pelmora_log_dlg.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "logmodel/wide_text.h"
#include "session/command_table.h"
#include "session/list_key.h"
#include "session/number_text.h"
#include "session/recent_file_entries.h"
#include "session/saved_placement.h"
#include "session/session_commands.h"
#include "session/shown_flag_marks.h"
#include "session/status_text.h"
#include "session/window_texts.h"
#include "winviewer/about_box.h"
#include "winviewer/encoding_menu.h"
#include "winviewer/help_launcher.h"
#include "winviewer/live_log_driver.h"
#include "winviewer/open_file_dialog.h"
#include "winviewer/progress_window.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/status_bar.h"
#include "winviewer/timeline_strip_window.h"
#include "winviewer/top_values_window.h"
#include "winviewer/window_text.h"

namespace pelmora::win {

namespace {

// Posted to show the messages of the start-up once the window is on screen.
constexpr UINT kShowPendingMessages = WM_APP + 1;

// Beyond this the clipboard text (and the copies other programs make of it) would strain memory.
constexpr uint64_t kDefaultCopyLimit = uint64_t{512} << 20;

}  // namespace

// An empty path means no start file at all, not a file named "".
CPelmoraLogDlg::CPelmoraLogDlg(const std::string& path)
    : CPelmoraLogDlg(path.empty() ? std::vector<std::string>() : std::vector{path}) {}

CPelmoraLogDlg::CPelmoraLogDlg(std::vector<std::string> paths)
    : startPaths_(std::move(paths)), copyLimit_(kDefaultCopyLimit) {}

// Destroying the window sends WM_NCDESTROY, which clears window_ through DialogProc; the icons
// came from LoadImageW without sharing, so they are this object's to destroy.
CPelmoraLogDlg::~CPelmoraLogDlg() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
  }
  if (icon_ != nullptr) {
    DestroyIcon(icon_);
  }
  if (smallIcon_ != nullptr) {
    DestroyIcon(smallIcon_);
  }
}

// Runs until WM_NCDESTROY clears window_ or a WM_QUIT arrives.
void CPelmoraLogDlg::RunModal(HWND parent) {
  if (CreateModeless(parent) == nullptr) {
    return;
  }
  MSG message;
  while (window_ != nullptr) {
    // Besides messages, the open log's change notification: another program writes the log.
    HANDLE notification = live_ != nullptr ? live_->NotificationHandle() : nullptr;
    // The handle is asked for again on every pass, since it is null while no log is watched or a
    // burst is being gathered; MWMO_INPUTAVAILABLE wakes the wait for input already queued, even
    // if a PeekMessage inside a handler saw it first.
    const DWORD woken = MsgWaitForMultipleObjectsEx(notification != nullptr ? 1 : 0, &notification,
                                                    INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // With no handle, WAIT_OBJECT_0 is the wake for messages, so only a wait that really held the
    // handle counts as a notification.
    if (notification != nullptr && woken == WAIT_OBJECT_0 && live_ != nullptr) {
      live_->OnNotification();
    }
    // window_ is checked before each message because a dispatched one may have destroyed the
    // window.
    while (window_ != nullptr && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        return;
      }
      // A key taken by TranslateKeys must not be dispatched a second time.
      if (!TranslateKeys(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
}

// The top values window gets the first look at every message; after that only messages for the
// main window or its children reach the accelerators and dialog navigation, and all others are
// dispatched normally.
bool CPelmoraLogDlg::TranslateKeys(MSG& message) {
  if (topValues_ != nullptr && topValues_->TranslateDialogKeys(message)) {
    return true;
  }
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  // Accelerators come before IsDialogMessageW, which would otherwise take their keys for
  // navigation.
  if (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message) != 0) {
    return true;
  }
  return IsDialogMessageW(window_, &message) != 0;
}

// The return value is not needed: DialogProc sets window_ during WM_INITDIALOG, before
// CreateDialogParamW returns, so OnInitDialog has already run when the window is shown.
HWND CPelmoraLogDlg::CreateModeless(HWND parent) {
  CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELMORALOG_DIALOG), parent,
                     &CPelmoraLogDlg::DialogProc, reinterpret_cast<LPARAM>(this));
  if (window_ != nullptr) {
    ShowWindow(window_, SW_SHOW);
  }
  return window_;
}

RecordListWindow* CPelmoraLogDlg::List() const {
  return window_ != nullptr ? RecordListWindow::FromHandle(GetDlgItem(window_, IDC_RECORD_LIST))
                            : nullptr;
}

// Messages that come before WM_INITDIALOG find no object in the user slot and are left to the
// default handling.
INT_PTR CALLBACK CPelmoraLogDlg::DialogProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CPelmoraLogDlg*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    // Set before OnInitDialog, which works through window_ throughout.
    dialog->window_ = window;
    dialog->OnInitDialog();
    return FALSE;  // the list has the focus (OnInitDialog); Tab order starts at the field box
  }
  auto* dialog = reinterpret_cast<CPelmoraLogDlg*>(GetWindowLongPtrW(window, DWLP_USER));
  if (dialog == nullptr) {
    return FALSE;
  }
  // The last message the window receives: from here on RunModal's loop ends and the destructor
  // does not destroy the window again.
  if (message == WM_NCDESTROY) {
    dialog->window_ = nullptr;
    dialog->initialised_ = false;
    return FALSE;
  }
  return dialog->Handle(message, wParam, lParam);
}

// A TRUE return tells the dialog manager the message was handled; FALSE lets its default handling
// go on.
INT_PTR CPelmoraLogDlg::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      // A dialog procedure's return value only says the message was handled, so the notification's
      // own result goes through DWLP_MSGRESULT.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnNotify(*reinterpret_cast<NMHDR*>(lParam)));
      return TRUE;
    case WM_CONTEXTMENU:
      // FALSE when the click was not on anything with a menu, so the default handling still runs.
      return OnContextMenu(reinterpret_cast<HWND>(wParam), lParam) ? TRUE : FALSE;
    case WM_SIZE:
      OnSize(wParam);
      return TRUE;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return TRUE;
    case WM_TIMER:
      // A one-shot timer: killed at its first firing, then the placement is saved.
      if (wParam == kPlacementTimer) {
        KillTimer(window_, kPlacementTimer);
        SaveWindowPlacement();
        return TRUE;
      }
      // The live log's two timers are handed to the driver, and only once it exists.
      if ((wParam == LiveLogDriver::kLookTimer || wParam == LiveLogDriver::kGatherTimer) &&
          live_ != nullptr) {
        live_->OnTimer(wParam);
        return TRUE;
      }
      return FALSE;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
      // The tint and the marks are made from the system colours and the locale's digits.
      FlagsChanged();
      return FALSE;
    case WM_MOVE:
      // A move is as much the user's choice as a resize; stored once the window is still.
      if (RECT frame{};
          !IsZoomed(window_) && !IsIconic(window_) && GetWindowRect(window_, &frame)) {
        unstoredNormalFrame_ = frame;
      }
      // Setting a timer id that is already running restarts it, so a drag saves once, a settle
      // delay after its last move.
      SetTimer(window_, kPlacementTimer, static_cast<UINT>(kPlacementSettleDelay.count()), nullptr);
      return TRUE;
    case WM_SYSCOMMAND:
      // The low four bits belong to the system.
      if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAboutBox(window_);
        return TRUE;
      }
      return FALSE;
    case WM_INITMENUPOPUP:
      // Rebuilt each time the menu opens: another running copy may have changed the list since.
      if (reinterpret_cast<HMENU>(wParam) == FileMenu()) {
        RebuildRecentMenu();
      }
      return FALSE;
    case WM_HELP:
      // F1 is the Help > Contents accelerator already; launching here too opened help twice.
      return TRUE;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return TRUE;
    case WM_QUERYDRAGICON:
      // The icon drawn while a minimised window is dragged.
      return reinterpret_cast<INT_PTR>(icon_);
    case WM_CLOSE:
      // Saved before Close, which may still refuse while the session is busy.
      SaveWindowPlacement();
      Close();
      return TRUE;
    case kShowPendingMessages:
      // Taken out of the list first: a message box runs its own loop, and a message added
      // meanwhile must not disturb this iteration. Every Report posts once, so with three held
      // messages the first post shows all three and the later two find the list empty.
      for (const std::string& text : std::exchange(pendingMessages_, {})) {
        ShowAppMessage(window_, text.c_str());
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Initialisation (placement and layout: pelmora_log_dlg_placement.cpp) ----

void CPelmoraLogDlg::OnInitDialog() {
  // The list's top edge in client coordinates: its screen rectangle, read as two points, is mapped
  // into the dialog.
  if (const HWND list = GetDlgItem(window_, IDC_RECORD_LIST); list != nullptr) {
    RECT place{};
    GetWindowRect(list, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    listTop_ = place.top;
  }
  // The strip reads the rows in view through the list and hands its own updates to ApplyUpdate,
  // like the commands do.
  timeline_ = TimelineStripWindow::Create(
      window_, IDC_TIMELINE_STRIP, windowSession_,
      [this]() -> const RecordListWindow* { return List(); },
      [this](const WindowUpdate& update) { ApplyUpdate(update); });
  // The strip is created either way and only hidden, with the View menu check cleared to match.
  if (timeline_ != nullptr && !WindowSession::TimelineShownByChoice()) {
    ShowWindow(timeline_->Handle(), SW_HIDE);
    CheckMenuItem(GetMenu(window_), ID_VIEW_TIMELINE, MF_BYCOMMAND | MF_UNCHECKED);
  }
  accelerators_ = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  status_ = std::make_unique<StatusBar>(window_);
  // The driver's looks come back through ApplyUpdate as well.
  live_ = std::make_unique<LiveLogDriver>(
      windowSession_, window_, [this](const WindowUpdate& update) { ApplyUpdate(update); });
  RestoreWindowPlacement();
  RebuildRecentMenu();
  DragAcceptFiles(window_, TRUE);
  // The encoding entries go on the View menu, found by its position among the menus.
  encodingMenu_ =
      AppendEncodingMenu(GetSubMenu(GetMenu(window_), static_cast<int>(MenuName::kView)));
  LayoutStatusBar();

  // About on the system menu too, labelled as on the Help menu.
  const HMENU system = GetSystemMenu(window_, FALSE);
  // Added only when both the system menu and the About command exist; the label comes from the
  // command table.
  if (const CommandSpec* about = FindCommand(command::kHelpAbout);
      system != nullptr && about != nullptr) {
    const std::wstring label = WideFromUtf8(about->label);
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(system, MF_STRING, IDM_ABOUTBOX, label.c_str());
  }
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Sized by the system metrics for large and small icons; the large one also answers
  // WM_QUERYDRAGICON.
  icon_ =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELMORALOG), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELMORALOG), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  // The list reads the session's rows and selection through these pointers, and asks for flag
  // marks for a track of the pixel height it gives.
  if (RecordListWindow* list = List(); list != nullptr) {
    list->SetSources(&Session().Rows(), &Session().Selection());
    list->SetMarkSource([this](int trackPixels) { return ShownFlagMarks(Session(), trackPixels); });
  }
  const HWND combo = GetDlgItem(window_, IDC_FIELD_COMBO);
  // OnFlagCommand passes the selected index on as the field number, so the names are added in
  // kSearchFieldNames order and the value of kDescription picks its entry.
  for (const std::string_view name : kSearchFieldNames) {
    const std::wstring text = WideFromUtf8(name);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(SearchField::kDescription), 0);

  // Set only after every control above exists.
  initialised_ = true;
  if (const RecordListWindow* list = List(); list != nullptr) {
    SetFocus(list->Handle());
  }
  RefreshStatus();
  // Opened last, so its results land in a complete window; anything it reports is held by Report
  // while the window is not visible yet.
  if (!startPaths_.empty()) {
    OpenLogFiles(startPaths_);
  }
}

void CPelmoraLogDlg::Close() {
  // Refusing here leaves the window and its flags in place; the user must cancel or wait first.
  if (windowSession_.Busy()) {
    return;  // the running search or copy ends first (its Cancel is on screen)
  }
  // WM_NCDESTROY follows, which clears window_ and ends RunModal's loop.
  DestroyWindow(window_);
}

// ---- Commands ----

void CPelmoraLogDlg::OnCommand(int id, int notification) {
  // Each recent-file id stands for a slot: ID_FILE_MRU_FIRST is slot 0, the next id slot 1, and so
  // on.
  if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
    OnRecentFile(id - ID_FILE_MRU_FIRST);
    return;
  }
  // Encoding ids are caught before the switch.
  if (IsEncodingCommand(id)) {
    ApplyUpdate(windowSession_.ChooseEncoding(id));
    return;
  }
  switch (id) {
    case ID_FILE_OPEN:
      OnFileOpen();
      break;
    case ID_FILE_OPEN_FOLDER:
      OnOpenFolder();
      break;
    case ID_FILE_EXIT:
      Close();
      break;
    case ID_FILE_EXPORT:
      OnExport();
      break;
    case ID_FILE_OPEN_FLAGS:
      OnOpenFlags();
      break;
    case ID_FILE_SAVE_FLAGS_AS:
      OnSaveFlagsAs();
      break;
    case ID_EDIT_UNDO:
      // A notification code of 1 marks a command that came from an accelerator rather than from
      // the menu.
      OnUndo(notification == 1);
      break;
    case ID_EDIT_COPY:
      OnCopy(notification == 1);
      break;
    case ID_EDIT_SELECT_ALL:
      OnSelectAll(notification == 1);
      break;
    case ID_EDIT_FIND:
      OnFind();
      break;
    case ID_EDIT_GOTO:
      OnGoTo();
      break;
    case ID_NEXT_FLAGGED:
      OnStepFromFocus(true);
      break;
    case ID_PREVIOUS_FLAGGED:
      OnStepFromFocus(false);
      break;
    case ID_EDIT_INVERT_FLAGS:
      ApplyUpdate(windowSession_.InvertFlags());
      break;
    case ID_EDIT_NOTE:
      ApplyUpdate(windowSession_.AskNote());
      break;
    case ID_HELP_CONTENTS:
      LaunchHelp(window_);
      break;
    case ID_HELP_ABOUT:
      ShowAboutBox(window_);
      break;
    case ID_VIEW_FOLLOW:
      // Follow is toggled from the session's state, not from the menu check.
      ApplyUpdate(windowSession_.SetFollow(!Session().Follow().On()));
      break;
    case ID_VIEW_TIMELINE:
      OnTimelineToggled();
      break;
    case ID_VIEW_TOP_VALUES:
      OnTopValues();
      break;
    case ID_VIEW_RELOAD:
      if (RecordListWindow* list = List(); list != nullptr) {
        // The list's top row goes with the reload.
        ApplyUpdate(windowSession_.Reload(list->TopRow(), {}));
      }
      break;
    case IDC_FLAG:
      OnFlagCommand(LongCommand::kFlag);
      break;
    case IDC_UNFLAG:
      OnFlagCommand(LongCommand::kUnflag);
      break;
    case IDC_KEEP:
      OnFlagCommand(LongCommand::kKeep);
      break;
    case IDC_UNFLAGGED_ONLY:
      // Only a click changes the filter, not the button's other notifications.
      if (notification == BN_CLICKED) {
        ApplyUpdate(windowSession_.SetUnflaggedOnly(
            IsDlgButtonChecked(window_, IDC_UNFLAGGED_ONLY) == BST_CHECKED));
      }
      break;
    case IDC_FLAGGED_ONLY:
      if (notification == BN_CLICKED) {
        OnFlaggedOnlyClicked();
      }
      break;
    case IDC_FIRST_FLAGGED:
      OnStep(NavigationStep::kFirst);
      break;
    case IDC_PREVIOUS_FLAGGED:
      OnStep(NavigationStep::kPrevious);
      break;
    case IDC_NEXT_FLAGGED:
      OnStep(NavigationStep::kNext);
      break;
    case IDC_LAST_FLAGGED:
      OnStep(NavigationStep::kLast);
      break;
    case IDC_CLEAR_FLAGS:
      OnClearFlags();
      break;
    case IDCANCEL:
      // Esc: one stray key must not end the program and lose the flags. The close box, File >
      // Exit and Alt+F4 close the window.
      break;
    default:
      break;
  }
}

LRESULT CPelmoraLogDlg::OnNotify(const NMHDR& header) {
  // Only the record list's notices are handled; all others return 0.
  if (header.idFrom != IDC_RECORD_LIST) {
    return 0;
  }
  // The frame of the rows in view follows the list's scrolling.
  if (header.code == LVN_ENDSCROLL && timeline_ != nullptr) {
    timeline_->Repaint();
  }
  if (header.code == NM_DBLCLK) {
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
    // The notice's int stops at 2^31 - 1; past it the list holds the whole row.
    const RecordListWindow* list = List();
    // An iItem of exactly INT_MAX means the list holds the real row.
    const int64_t row =
        activate.iItem == INT_MAX && list != nullptr ? list->NotifiedRow() : activate.iItem;
    OnCellDoubleClicked(row, activate.iSubItem);
  } else if (header.code == NM_CHAR) {
    OnCharInList(reinterpret_cast<const NMCHAR&>(header).ch);
  } else if (header.code == LVN_ITEMCHANGED) {
    OnListSelectionChanged(reinterpret_cast<const NMITEMACTIVATE&>(header));
  } else if (header.code == LVN_ENDSCROLL) {
    if (const RecordListWindow* list = List(); list != nullptr) {
      // The last fully visible row is passed: with row 100 on top and 20 rows fully in view, that
      // is row 119.
      ApplyUpdate(
          windowSession_.UserScrolled(int64_t{list->TopRow()} + list->FullyVisibleRowCount() - 1));
    }
  } else if (header.code == LVN_KEYDOWN) {
    // The list puts a ListKey value plus one into flags; zero means no key for the session.
    if (const UINT listKey = reinterpret_cast<const NMLVKEYDOWN&>(header).flags; listKey > 0) {
      ApplyUpdate(windowSession_.KeyInList(static_cast<ListKey>(listKey - 1)));
    }
  }
  // No notice handled here asks for a result other than 0.
  return 0;
}

void CPelmoraLogDlg::OpenLogFile(const std::string& path) {
  ApplyUpdate(windowSession_.Open(path));
}

void CPelmoraLogDlg::OpenLogFiles(const std::vector<std::string>& paths) {
  ApplyUpdate(windowSession_.OpenLogs(paths));
}

void CPelmoraLogDlg::OnFileOpen() {
  // The dialog is not even shown while a search or copy runs.
  if (windowSession_.Busy()) {
    return;
  }
  if (const std::vector<std::string> paths = AskForLogFiles(window_, OpenDialogFolder(Session()));
      !paths.empty()) {
    OpenLogFiles(paths);
  }
}

void CPelmoraLogDlg::OnOpenFolder() {
  if (windowSession_.Busy()) {
    return;
  }
  if (const std::optional<std::string> folder =
          AskForLogFolder(window_, OpenDialogFolder(Session()))) {
    // The folder is opened as one path among the log paths.
    OpenLogFiles({*folder});
  }
}

void CPelmoraLogDlg::OnDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  // An index of 0xFFFFFFFF asks for the number of dropped files.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Sized by the name itself: a long path is never cut.
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    // The copied length, which leaves out the NUL, must match the length asked for; an empty name
    // is skipped.
    if (DragQueryFileW(drop, i, path.data(), length + 1) == length && length > 0) {
      path.resize(length);
      paths.push_back(Utf8FromWide(path));
    }
  }
  // The drop is released before any log is opened, not after.
  DragFinish(drop);
  if (!paths.empty()) {
    OpenLogFiles(paths);
  }
}

void CPelmoraLogDlg::OnRecentFile(int slot) {
  // The slot as stored now, not the file its menu label named.
  ApplyUpdate(windowSession_.OpenRecent(slot));
}

// The File menu is taken to be the first menu of the bar.
HMENU CPelmoraLogDlg::FileMenu() const {
  return GetSubMenu(GetMenu(window_), 0);
}

void CPelmoraLogDlg::RebuildRecentMenu() {
  const HMENU file = FileMenu();
  if (file == nullptr) {
    return;
  }
  // All recent-file ids are removed first; removing one that is not on the menu has no effect.
  for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) {
    RemoveMenu(file, static_cast<UINT>(id), MF_BYCOMMAND);
  }
  // The entries stand right after the separator that follows "Open ...", "Open Folder..." and
  // "Export...".
  UINT position = 4;
  for (const RecentFileEntry& entry : RecentFileEntries()) {
    const std::wstring label = WideFromUtf8(LiteralMenuText(entry.label));
    // The command id carries the entry's slot, which OnCommand maps back.
    InsertMenuW(file, position++, MF_BYPOSITION | MF_STRING,
                static_cast<UINT_PTR>(ID_FILE_MRU_FIRST + entry.slot), label.c_str());
  }
}

void CPelmoraLogDlg::OnFlagCommand(LongCommand command) {
  // Refused while another long command runs.
  if (windowSession_.Busy()) {
    return;
  }
  // The field and the text are read before the progress window opens.
  const HWND combo = GetDlgItem(window_, IDC_FIELD_COMBO);
  const int field = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  const std::string text = WindowTextUtf8(GetDlgItem(window_, IDC_CONTAINING));
  WindowUpdate update;
  {
    // The progress window lives only for the run: it is gone before ApplyUpdate shows the result.
    ProgressWindow progress(window_, command, Session().Logs().RecordCount(), progressDelayMs_);
    // The session calls this with the records done so far and gets back what the progress window
    // answers.
    const auto tested = [&progress](uint64_t records) { return progress.Update(records); };
    switch (command) {
      case LongCommand::kUnflag:
        update = windowSession_.Unflag(field, text, tested);
        break;
      case LongCommand::kKeep:
        update = windowSession_.Keep(field, text, tested);
        break;
      // kFlag is handled by the default case.
      default:
        update = windowSession_.Flag(field, text, tested);
        break;
    }
  }
  ApplyUpdate(update);
}

void CPelmoraLogDlg::OnFlaggedOnlyClicked() {
  const bool flaggedOnly = IsDlgButtonChecked(window_, IDC_FLAGGED_ONLY) == BST_CHECKED;
  ApplyUpdate(windowSession_.SetFlaggedOnly(flaggedOnly));
}

void CPelmoraLogDlg::OnStep(NavigationStep step) {
  ApplyUpdate(windowSession_.Step(step));
}

void CPelmoraLogDlg::OnClearFlags() {
  ApplyUpdate(windowSession_.ClearFlags());
}

// ---- Results into controls ----

void CPelmoraLogDlg::FlagsChanged() {
  // The list repaints its flags first, then the status bar counts them again.
  if (RecordListWindow* list = List(); list != nullptr) {
    list->FlagsChanged();
  }
  RefreshStatus();
}

void CPelmoraLogDlg::RefreshStatus() {
  if (status_ != nullptr) {
    status_->Refresh(Session());
  }
}

void CPelmoraLogDlg::ShowResult(const std::string& text) {
  if (status_ != nullptr) {
    status_->ShowResult(text);
  }
}

void CPelmoraLogDlg::Report(const std::string& text) {
  // Set, the sink takes every message in place of a message box.
  if (messageSink_) {
    messageSink_(text);
    return;
  }
  // At start-up the window is not on screen yet: the message waits until it is.
  if (!IsWindowVisible(window_)) {
    pendingMessages_.push_back(text);
    // One post for each held message; the handler shows them all at once.
    PostMessageW(window_, kShowPendingMessages, 0, 0);
    return;
  }
  // Once the window is visible, the message is shown at once.
  ShowAppMessage(window_, text.c_str());
}

}  // namespace pelmora::win
