#include <windows.h>
// The known folders after windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "shell/documents_folder.h"

namespace pelmora {
namespace {

struct TaskMemoryFree {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// The path in the ANSI code page the program's file calls use; nothing when a character of it
// has no place there, as such a path could not be opened through those calls anyway.
std::optional<std::string> Narrow(const wchar_t* wide) {
  BOOL lossy = FALSE;
  const int size =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
  if (size <= 1 || lossy) {
    return std::nullopt;
  }
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, narrow.data(), size, nullptr, &lossy);
  narrow.resize(static_cast<std::size_t>(size) - 1);  // the terminator
  return narrow;
}

}  // namespace

std::optional<std::string> DocumentsFolder() {
  wchar_t* found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &found);
  // The buffer is the caller's to free even when the call fails.
  const std::unique_ptr<wchar_t, TaskMemoryFree> path(found);
  if (FAILED(result) || path == nullptr) {
    return std::nullopt;
  }
  return Narrow(path.get());
}

}  // namespace pelmora
