#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// A file that appears under its name only when it is complete. It is written under a temporary
// name in the target's own folder (so the last step is a rename within one file system) and
// renamed over the target by Commit; dropping it before Commit, or any failure, removes the
// temporary file and leaves the target as it was. One source file per platform.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file beside `targetPath`, with the permissions a new file gets.
  [[nodiscard]] bool Create(const std::string& targetPath);
  // Appends bytes; false once anything has failed.
  [[nodiscard]] bool Write(std::string_view bytes);
  // Flushes the file to the disk, closes it and renames it over the target.
  [[nodiscard]] bool Commit();
  // Closes and removes the temporary file, if any; the target is untouched.
  void Discard();

  // Why the last step failed, in the system's words, with the path it concerns.
  const std::string& Error() const { return error_; }
  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  void Fail(const std::string& what);

  intptr_t handle_ = -1;  // a file descriptor on POSIX, a HANDLE on Windows
  std::string targetPath_;
  std::string temporaryPath_;
  std::string error_;
};

}  // namespace pelmora
