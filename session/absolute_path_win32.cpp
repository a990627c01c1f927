#include <windows.h>

#include <string>

#include "session/absolute_path.h"

namespace pelmora {

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) {
    return path;
  }
  // GetFullPathNameA joins a relative path to the current directory (of its drive) and removes
  // "." and ".." steps; it never touches the file itself.
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return path;
  }
  std::string full(needed, '\0');
  const DWORD written = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) {
    return path;
  }
  full.resize(written);
  return full;
}

}  // namespace pelmora
