#include <windows.h>

#include <filesystem>

#include "logmodel/file_change_watcher.h"
#include "logmodel/utf8_path.h"
#include "logmodel/wide_text.h"

namespace pelmora {

// Windows notifies about a directory, not about one file: every change of a file in the log's
// directory wakes the follower, which then looks at the log. Writers on NTFS may update the
// directory entry's size lazily, which is one more reason why followers also look once a second.

namespace {

HANDLE AsHandle(intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}

constexpr DWORD kChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

FileChangeWatcher::~FileChangeWatcher() {
  Stop();
}

void FileChangeWatcher::Stop() {
  if (handle_ != kNoHandle) {
    FindCloseChangeNotification(AsHandle(handle_));
  }
  handle_ = kNoHandle;
}

bool FileChangeWatcher::Watch(const std::string& path) {
  Stop();
  path_ = path;
  std::string parent;
  try {
    const std::filesystem::path fsPath = PathFromUtf8(path);
    name_ = Utf8FromPath(fsPath.filename());
    parent = Utf8FromPath(fsPath.parent_path());
  } catch (...) {
    return false;
  }
  // Built rather than assigned: GCC 12 warns wrongly (-Wrestrict) on assigning "." here.
  const std::string directory = parent.empty() ? std::string(".") : parent;
  const HANDLE change =
      FindFirstChangeNotificationW(WideFromUtf8(directory).c_str(), FALSE, kChanges);
  if (change == INVALID_HANDLE_VALUE || change == nullptr) {
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(change);
  return true;
}

bool FileChangeWatcher::TakeNotifications() {
  if (handle_ == kNoHandle || WaitForSingleObject(AsHandle(handle_), 0) != WAIT_OBJECT_0) {
    return false;
  }
  FindNextChangeNotification(AsHandle(handle_));  // re-arms it for the next change
  return true;
}

FileChangeWatcher::WaitResult FileChangeWatcher::Wait(std::chrono::milliseconds timeout) {
  const auto milliseconds = static_cast<DWORD>(timeout.count() < 0 ? 0 : timeout.count());
  if (handle_ == kNoHandle) {
    Sleep(milliseconds);
    return WaitResult::kQuiet;
  }
  if (WaitForSingleObject(AsHandle(handle_), milliseconds) != WAIT_OBJECT_0) {
    return WaitResult::kQuiet;
  }
  FindNextChangeNotification(AsHandle(handle_));
  return WaitResult::kChanged;
}

}  // namespace pelmora
