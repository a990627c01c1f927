#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "logmodel/file_change_watcher.h"

namespace pelmora {

namespace {

// The file itself: appends, truncation, the last writer closing it, and the file going away
// under its inode (renamed, deleted).
constexpr uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
// Its directory: the name being created, renamed to or from, or deleted.
constexpr uint32_t kDirectoryEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;

}  // namespace

FileChangeWatcher::~FileChangeWatcher() {
  Stop();
}

void FileChangeWatcher::Stop() {
  if (handle_ != kNoHandle) {
    ::close(static_cast<int>(handle_));  // removes every watch with it
  }
  handle_ = kNoHandle;
  fileWatch_ = -1;
  directoryWatch_ = -1;
}

bool FileChangeWatcher::Watch(const std::string& path) {
  Stop();
  path_ = path;
  std::filesystem::path directory;
  try {
    const std::filesystem::path fsPath(path);
    name_ = fsPath.filename().string();
    directory = fsPath.parent_path();
  } catch (...) {
    return false;
  }
  if (directory.empty()) {
    directory = ".";
  }
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  handle_ = fd;
  directoryWatch_ = ::inotify_add_watch(fd, directory.c_str(), kDirectoryEvents | IN_ONLYDIR);
  fileWatch_ = ::inotify_add_watch(fd, path_.c_str(), kFileEvents);
  if (directoryWatch_ < 0 && fileWatch_ < 0) {
    Stop();
    return false;
  }
  return true;
}

bool FileChangeWatcher::TakeNotifications() {
  if (handle_ == kNoHandle) {
    return false;
  }
  const int fd = static_cast<int>(handle_);
  bool aboutPath = false;
  bool nameChanged = false;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;  // EAGAIN: nothing more pending
    }
    for (ssize_t offset = 0; offset < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        aboutPath = true;  // events were lost: look, to be safe
        nameChanged = true;
      } else if (event->wd == fileWatch_) {
        aboutPath = true;
        if (event->mask & IN_IGNORED) {
          fileWatch_ = -1;  // the file is gone; the kernel dropped its watch
        }
      } else if (event->wd == directoryWatch_ && event->len > 0 &&
                 std::strcmp(event->name, name_.c_str()) == 0) {
        aboutPath = true;
        nameChanged = true;
      }
    }
  }
  if (nameChanged) {
    // Another file may stand under the name now: watch that one. The kernel hands out the same
    // watch again for the same file, and a watch of a file that left the name is no use.
    const int newWatch = ::inotify_add_watch(fd, path_.c_str(), kFileEvents);
    if (fileWatch_ >= 0 && newWatch != fileWatch_) {
      ::inotify_rm_watch(fd, fileWatch_);
    }
    fileWatch_ = newWatch;
  }
  return aboutPath;
}

FileChangeWatcher::WaitResult FileChangeWatcher::Wait(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return WaitResult::kQuiet;
    }
    pollfd waitFor{static_cast<int>(handle_), POLLIN, 0};
    // Without a watch, poll on no descriptor is a sleep that a signal still interrupts.
    const int ready = ::poll(&waitFor, handle_ == kNoHandle ? 0 : 1, static_cast<int>(left));
    if (ready < 0) {
      return errno == EINTR ? WaitResult::kInterrupted : WaitResult::kQuiet;
    }
    if (ready == 0) {
      return WaitResult::kQuiet;
    }
    if (TakeNotifications()) {
      return WaitResult::kChanged;
    }
  }
}

}  // namespace pelmora
