/*
 * Drives the real main window from the test thread. SetUp gives each test a scratch registry
 * profile and local application data folder, and Start builds the dialog modeless and collects its
 * messages. The input helpers send or synthesize the messages a user's mouse and keys produce,
 * then Pump drains the thread's queue so that posted follow-ups are handled before the test looks.
 * The readers ask the window, its controls, the clipboard and the scratch registry directly.
 * AnswerDialog keeps its title and callback in file-level state that a thread timer reads.
 */
#include <windows.h>

#include <commctrl.h>

#include <winioctl.h>

#include <string>
#include <utility>

#include "logmodel/log_file_support.h"
#include "logmodel/wide_text.h"
#include "window_fixture.h"
#include "winviewer/pelmora_log_app.h"
#include "winviewer/record_list_window.h"
#include "winviewer/resource_ids.h"
#include "winviewer/status_bar.h"

namespace pelmora::test {

std::vector<LogRecord> NumberedRecords(uint32_t count, uint32_t firstTime) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(MakeRecord(firstTime + i, static_cast<int32_t>(i % 7), -1,
                                 static_cast<int32_t>(100 + i % 50),
                                 "10.0.0." + std::to_string(i % 9), "id" + std::to_string(i),
                                 "record " + std::to_string(i)));
  }
  return records;
}

void GrowSparse(const std::string& path, uint64_t size) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD returned = 0;
  // The result is not checked; SetEndOfFile below extends the file either way.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
  EXPECT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
}

void WindowTest::SetUp() {
  // The scratch key is named after the running test, so each test writes under its own key.
  profile_ = std::make_unique<ScratchRegistryKey>(
      HKEY_CURRENT_USER, testing::UnitTest::GetInstance()->current_test_info()->name());
  ASSERT_TRUE(profile_->Active()) << "no registry profile of the test's own";
  localAppData_ = std::make_unique<ScratchLocalAppData>();
  ASSERT_TRUE(localAppData_->Active()) << "no local application data folder of the test's own";
  ASSERT_TRUE(win::CPelmoraLogApp::PrepareWindows(GetModuleHandleA(nullptr)));
}

void WindowTest::TearDown() {
  // The window is destroyed and whatever that posts is handled while the scratch profile and
  // folder still exist; only then are they removed.
  dialog_.reset();
  Pump();
  profile_.reset();
  localAppData_.reset();
}

HWND WindowTest::Start(const std::string& path) {
  dialog_ = std::make_unique<win::CPelmoraLogDlg>(path);
  // Every text the dialog reports goes to messages_ instead of a message box, for the test to
  // inspect.
  dialog_->SetMessageSink([this](const std::string& text) { messages_.push_back(text); });
  // Progress windows would only slow the tests; their own test shows them.
  dialog_->SetProgressDelay(60'000);
  // No owner window; the pump below handles what creation posted, so the window is settled when
  // Start returns.
  window_ = dialog_->CreateModeless(nullptr);
  Pump();
  return window_;
}

void WindowTest::Pump() const {
  MSG message;
  // Handles everything queued for this thread and returns once the queue is empty; messages posted
  // later wait for the next Pump.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void WindowTest::Click(int id) const {
  SendMessageA(Item(id), BM_CLICK, 0, 0);
  Pump();
}

void WindowTest::Command(int id) const {
  // Notification code 0 and no control handle, as a menu choice sends it.
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  Pump();
}

void WindowTest::SetText(int id, const std::string& text) const {
  const std::wstring wide = WideFromUtf8(text);
  SendMessageW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void WindowTest::ChooseField(int index) const {
  // CB_SETCURSEL does not notify the parent with CBN_SELCHANGE, so only the selection changes.
  SendMessageA(Item(IDC_FIELD_COMBO), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

// Holds modifier keys down in the thread's key state for the length of one message.
class HeldKeys {
 public:
  HeldKeys(bool control, bool shift) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    // The high bit marks a key as down in the thread's key state, which GetKeyState then reports
    // while the message is handled.
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // Restores the whole saved state, so the modifiers are released again even when the caller
  // leaves early.
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

}  // namespace

void WindowTest::KeyToList(WPARAM key, bool control, bool shift) const {
  const HeldKeys held(control, shift);
  SetFocus(List());
  // An lParam of 1 is a repeat count of one for a fresh key press.
  SendMessageA(List(), WM_KEYDOWN, key, 1);
  Pump();
}

void WindowTest::ClickRow(int64_t visibleRow, bool control, bool shift) const {
  const HeldKeys held(control, shift);
  const win::RecordListWindow* list = win::RecordListWindow::FromHandle(List());
  const int rowHeight = list->RowHeight();
  const int top = list->HeaderHeight();
  // Aims at the middle of the visible row below the header: with a 24-pixel header and 18-pixel
  // rows, row 2 is at y = 24 + 36 + 9 = 69.
  const LPARAM point =
      MAKELPARAM(40, top + static_cast<int>(visibleRow) * rowHeight + rowHeight / 2);
  WPARAM keys = MK_LBUTTON;
  keys |= control ? MK_CONTROL : 0;
  keys |= shift ? MK_SHIFT : 0;
  SendMessageA(List(), WM_LBUTTONDOWN, keys, point);
  // The button is no longer down on release, so MK_LBUTTON is cleared from the key flags.
  SendMessageA(List(), WM_LBUTTONUP, keys & ~static_cast<WPARAM>(MK_LBUTTON), point);
  Pump();
}

void WindowTest::PressKey(WPARAM key, bool control, bool shift) const {
  const HeldKeys held(control, shift);
  // With no focus in this thread, the keys go to the main window.
  const HWND focus = GetFocus() != nullptr ? GetFocus() : window_;
  for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    MSG event{};
    event.hwnd = focus;
    event.message = message;
    event.wParam = key;
    // For the release, bits 30 and 31 mark the key as previously down and now going up; the repeat
    // count stays 1.
    event.lParam = message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001);
    // TranslateKeys takes accelerators and dialog navigation first; only what it leaves is
    // translated and dispatched like an ordinary message.
    if (!dialog_->TranslateKeys(event)) {
      TranslateMessage(&event);
      DispatchMessageA(&event);
    }
  }
  Pump();
}

namespace {

// One pending answer at a time: a later AnswerDialog replaces the title and the function.
const char* answerTitle = nullptr;
std::function<void(HWND)> answerWith;

void CALLBACK LookForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  // Looks for a top-level window of the standard dialog class with that title, and waits until it
  // is shown before answering.
  const HWND dialog = answerTitle != nullptr ? FindWindowA("#32770", answerTitle) : nullptr;
  if (dialog == nullptr || !IsWindowVisible(dialog)) {
    return;
  }
  KillTimer(nullptr, timer);
  answerTitle = nullptr;
  // The timer is killed and the function moved out before the call, so it runs once, and the
  // answer may itself arm another AnswerDialog.
  std::exchange(answerWith, {})(dialog);
}

}  // namespace

void WindowTest::AnswerDialog(const char* title, std::function<void(HWND)> answer) {
  answerTitle = title;
  answerWith = std::move(answer);
  // A thread timer with no window: its callback runs from any loop dispatching this thread's
  // messages, including the modal dialog's own.
  SetTimer(nullptr, 0, 20, &LookForDialog);
}

std::string WindowTest::StatusText(int part) const {
  const win::StatusBar* status = dialog_->Status();
  // Empty text when the window has no status bar.
  return status != nullptr ? status->PartText(static_cast<win::StatusBar::Part>(part)) : "";
}

std::string WindowTest::Title() const {
  wchar_t text[1024] = L"";
  // Text beyond 1023 characters is cut off.
  GetWindowTextW(window_, text, 1024);
  return Utf8FromWide(text);
}

std::string WindowTest::Text(int id) const {
  wchar_t text[1024] = L"";
  GetWindowTextW(Item(id), text, 1024);
  return Utf8FromWide(text);
}

int WindowTest::FieldIndex() const {
  return static_cast<int>(SendMessageA(Item(IDC_FIELD_COMBO), CB_GETCURSEL, 0, 0));
}

std::vector<int64_t> WindowTest::SelectedRows() const {
  std::vector<int64_t> rows;
  // Starting from -1 searches from the first row; each step starts after the last row found, and
  // -1 ends the walk.
  for (LRESULT row = SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
       row >= 0;
       row = SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) {
    rows.push_back(row);
  }
  return rows;
}

int64_t WindowTest::FocusedRow() const {
  // -1 when no row has the focus.
  return SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
}

LRESULT WindowTest::ListCount() const {
  return SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0);
}

std::optional<std::string> WindowTest::ClipboardText() const {
  // Nothing when another window holds the clipboard open.
  if (!OpenClipboard(nullptr)) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
      text = Utf8FromWide(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void WindowTest::EmptyTheClipboard() const {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

std::string WindowTest::RecentSlot(int slot) const {
  wchar_t value[2048] = L"";
  // The size is in bytes, not characters; a missing slot or value of another type gives empty
  // text.
  DWORD size = sizeof(value);
  const std::wstring name = std::to_wstring(slot);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Pelmora Technology\\PelmoraLog\\opened",
                   name.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return Utf8FromWide(value);
}

std::vector<std::string> WindowTest::FileMenuItems() const {
  // The menu is rebuilt as it opens, as a click on it would.
  const HMENU file = GetSubMenu(GetMenu(window_), 0);
  // A separator has no text, so it appears below as an empty string.
  SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(file); ++i) {
    wchar_t text[512] = L"";
    GetMenuStringW(file, static_cast<UINT>(i), text, 512, MF_BYPOSITION);
    items.push_back(Utf8FromWide(text));
  }
  return items;
}

}  // namespace pelmora::test
