#pragma once

#include <cstdint>
#include <optional>

namespace pelmora {

// Which file a path or an open handle stands for: the device (volume) and the file's number on
// it (inode, file index). Two equal identities are the same file, whatever its name; a log that
// was rotated (renamed away and created anew under its name) has a new identity at the old path.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a follower asks an open file at every look: who it is and how long it is now.
struct OpenFileStatus {
  FileIdentity identity;
  uint64_t size = 0;
};

// The status of the open file `handle` (a file descriptor on POSIX, a HANDLE on Windows);
// std::nullopt when the system cannot tell. One source file per platform.
std::optional<OpenFileStatus> StatusOfOpenFile(intptr_t handle);

// The identity of the file that `path` names now; std::nullopt when it names nothing (deleted,
// renamed away) or cannot be examined. Never opens the file for reading or writing.
std::optional<FileIdentity> IdentityOfPath(const char* path);

}  // namespace pelmora
