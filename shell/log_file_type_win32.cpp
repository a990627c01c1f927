#include <windows.h>

#include "shell/log_file_type.h"

namespace pelmora {

namespace {
constexpr DWORD kPathBufferSize = 520;
}  // namespace

// A path that fills the buffer has been cut short (the call then returns the buffer's size);
// registering a truncated path would point the association at a program that does not exist.
std::string RunningExecutablePath() {
  char path[kPathBufferSize];
  const DWORD length = GetModuleFileNameA(nullptr, path, kPathBufferSize);
  if (length == 0 || length >= kPathBufferSize) {
    return {};
  }
  return std::string(path, length);
}

}  // namespace pelmora
