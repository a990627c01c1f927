#include <windows.h>
// The known folders after windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "logmodel/wide_text.h"
#include "settings/kept_flags_folder.h"

namespace pelmora {
namespace {

struct TaskMemoryFree {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// %LOCALAPPDATA% first: it is what the user's session says, and it lets a test point it away
// from the real profile; the known folder when it is unset.
std::wstring LocalAppData() {
  const DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (needed > 1) {
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer.data(), needed);
    if (length > 0 && length < needed) {
      return std::wstring(buffer.data(), length);
    }
  }
  wchar_t* found = nullptr;
  const HRESULT result =
      SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &found);
  // The buffer is the caller's to free even when the call fails.
  const std::unique_ptr<wchar_t, TaskMemoryFree> path(found);
  if (FAILED(result) || path == nullptr) {
    return {};
  }
  return path.get();
}

}  // namespace

std::string KeptFlagsFolder() {
  const std::wstring base = LocalAppData();
  if (base.empty()) {
    return {};
  }
  return Utf8FromWide(base + L"\\PelmoraLog\\flags");
}

}  // namespace pelmora
