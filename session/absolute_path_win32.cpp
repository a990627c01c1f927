#include <windows.h>

#include <string>

#include "logmodel/wide_text.h"
#include "session/absolute_path.h"

namespace pelmora {

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) {
    return path;
  }
  // GetFullPathNameW joins a relative path to the current directory (of its drive) and removes
  // "." and ".." steps; it never touches the file itself.
  const std::wstring wide = WideFromUtf8(path);
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return path;
  }
  std::wstring full(needed, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) {
    return path;
  }
  full.resize(written);
  return Utf8FromWide(full);
}

std::string AbsolutePathIn(const std::string& folder, const std::string& path) {
  // "C:\x", "C:/x", "\\server\share" and "\\x" are absolute (the last on the current
  // drive); "C:x" means the drive's current folder, which a dialog's folder knows nothing of.
  const bool rooted = !path.empty() && (path.front() == '\\' || path.front() == '/');
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (path.empty() || rooted || drive) {
    return AbsolutePath(path);
  }
  const char last = folder.empty() ? '\\' : folder.back();
  return AbsolutePath(last == '\\' || last == '/' ? folder + path : folder + "\\" + path);
}

}  // namespace pelmora
