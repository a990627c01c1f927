#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace pelmora {

// Wakes a follower of a log when the file under a path may have changed: written, truncated,
// renamed, replaced by another file or deleted. It watches the file and its directory, so a new
// file created under the name (log rotation) is noticed as well. A notification only says "look
// again"; what changed is for OpenLog::Refresh to find out. Some file systems (network shares,
// some FUSE mounts) never notify, so followers look once a second whatever happens: Wait returns
// after its timeout even without a notification. One source file per platform (inotify on
// POSIX, change notifications on Windows).
class FileChangeWatcher {
 public:
  enum class WaitResult {
    kChanged,      // a notification for the watched path arrived
    kQuiet,        // the timeout passed without one
    kInterrupted,  // a signal arrived (POSIX); the caller checks whether it should stop
  };

  FileChangeWatcher() = default;
  ~FileChangeWatcher();
  FileChangeWatcher(const FileChangeWatcher&) = delete;
  FileChangeWatcher& operator=(const FileChangeWatcher&) = delete;

  // Starts watching `path` (which need not exist yet), replacing any earlier watch. False when
  // the system gives no notifications for it; Wait then only waits out its timeout.
  bool Watch(const std::string& path);
  void Stop();
  bool Watching() const { return handle_ != kNoHandle; }

  // Waits at most `timeout` for a notification about the path; notifications about other files
  // of the directory do not end the wait.
  WaitResult Wait(std::chrono::milliseconds timeout);

  // For an event loop that waits on NativeHandle() itself: takes the notifications that have
  // arrived, without waiting; true when any of them was about the path.
  bool TakeNotifications();
  // What an event loop waits on: a descriptor that turns readable (POSIX) or a handle that is
  // signalled (Windows) when notifications are pending; -1 while nothing is watched.
  intptr_t NativeHandle() const { return handle_; }

 private:
  static constexpr intptr_t kNoHandle = -1;
  intptr_t handle_ = kNoHandle;
  int fileWatch_ = -1;  // POSIX: the watch of the file itself
  int directoryWatch_ = -1;
  std::string path_;
  std::string name_;  // the last part of the path
};

}  // namespace pelmora
