#include <windows.h>

#include "logmodel/wide_text.h"
#include "shell/log_file_type.h"

namespace pelmora {

namespace {
constexpr DWORD kPathBufferSize = 520;
}  // namespace

// A path that fills the buffer has been cut short (the call then returns the buffer's size);
// registering a truncated path would point the association at a program that does not exist.
std::string RunningExecutablePath() {
  wchar_t path[kPathBufferSize];
  const DWORD length = GetModuleFileNameW(nullptr, path, kPathBufferSize);
  if (length == 0 || length >= kPathBufferSize) {
    return {};
  }
  return Utf8FromWide(std::wstring_view(path, length));
}

}  // namespace pelmora
