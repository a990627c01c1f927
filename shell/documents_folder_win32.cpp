#include <windows.h>
// The known folders after windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "logmodel/wide_text.h"
#include "shell/documents_folder.h"

namespace pelmora {
namespace {

struct TaskMemoryFree {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

}  // namespace

std::optional<std::string> DocumentsFolder() {
  wchar_t* found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &found);
  // The buffer is the caller's to free even when the call fails.
  const std::unique_ptr<wchar_t, TaskMemoryFree> path(found);
  if (FAILED(result) || path == nullptr) {
    return std::nullopt;
  }
  std::string folder = Utf8FromWide(path.get());
  if (folder.empty()) {
    return std::nullopt;
  }
  return folder;
}

}  // namespace pelmora
