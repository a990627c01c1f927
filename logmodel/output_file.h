#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// What Create does with an existing file that is marked read-only (no write permission on
// POSIX, the read-only attribute on Windows): the user has to ask for it to be replaced.
enum class ReadOnlyTarget { kRefuse, kReplace };

// A file that appears under its name only when it is complete. It is written under a temporary
// name in the target's own folder (so the last step is a rename within one file system) and
// renamed over the target by Commit; dropping it before Commit, or any failure, removes the
// temporary file and leaves the target as it was. On Linux the temporary file has no name at all
// until Commit links it in, so a process killed meanwhile leaves nothing behind. A symbolic link
// at the path is followed: its final target is replaced and the link stays. A replaced file keeps
// its owner (where the system lets us) and its permissions. What stands at the path and is no
// file (a pipe, a terminal, a device, a socket) is written into directly, as a shell's `>` would:
// there is nothing to rename, and what was written before a failure has gone to the reader. One
// source file per platform.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares writing to `targetPath`: a temporary file beside the file that will be replaced
  // (with the permissions a new file gets, or those of the file it replaces), or the pipe or
  // device itself.
  [[nodiscard]] bool Create(const std::string& targetPath,
                            ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse);
  // Appends bytes; false once anything has failed.
  [[nodiscard]] bool Write(std::string_view bytes);
  // Flushes the file to the disk, closes it and renames it over the target.
  [[nodiscard]] bool Commit();
  // Closes and removes the temporary file, if any; the target is untouched.
  void Discard();

  // Why the last step failed, in the system's words, with the path it concerns.
  const std::string& Error() const { return error_; }
  // True when Create failed only because the existing file is read-only and kRefuse was given.
  bool RefusedReadOnly() const { return refusedReadOnly_; }
  // The temporary file's name while it has one (empty while it is nameless or written directly).
  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  void Fail(const std::string& what);
  [[nodiscard]] bool CreateTemporary(const std::string& folder);

  intptr_t handle_ = -1;     // a file descriptor on POSIX, a HANDLE on Windows
  std::string targetPath_;   // as the caller gave it, for messages
  std::string replacePath_;  // the name Commit renames onto, symbolic links followed
  std::string temporaryPath_;
  std::string error_;
  bool direct_ = false;    // writing into the pipe or device at the path itself
  bool nameless_ = false;  // a temporary file that has no name yet
  bool refusedReadOnly_ = false;
};

}  // namespace pelmora
