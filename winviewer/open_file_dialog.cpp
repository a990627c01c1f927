#include "winviewer/open_file_dialog.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "logmodel/wide_text.h"
#include "winviewer/open_file_names.h"

namespace pelmora::win {

namespace {

// Pairs of description and pattern, each NUL-terminated, the list ended by a second NUL.
constexpr wchar_t kFilter[] = L"Pelmora Log Files (*.pmlog)\0*.pmlog\0All Files (*.*)\0*.*\0";
// Long paths fit, and so do a few thousand names chosen together: the dialog reports a longer
// choice as an error rather than cutting it.
constexpr DWORD kNamesCapacity = 1 << 20;

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  ~ComPointer() {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
  }
  Interface* operator->() const { return pointer_; }
  Interface** Out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace

std::vector<std::string> AskForLogFiles(HWND owner, const std::string& initialFolder) {
  std::vector<wchar_t> names(kNamesCapacity, L'\0');
  const std::wstring folder = WideFromUtf8(initialFolder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = names.data();
  dialog.nMaxFile = kNamesCapacity;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // The working folder stays as it was: paths given on the command line are resolved against it.
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT;
  if (!GetOpenFileNameW(&dialog)) {
    return {};
  }
  return PathsFromOpenFileNames(names.data(), names.size());
}

std::optional<std::string> AskForLogFolder(HWND owner, const std::string& initialFolder) {
  // The dialog is a COM object: this thread joins an apartment for as long as it is shown.
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<std::string> chosen;
  {
    ComPointer<IFileOpenDialog> dialog;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(dialog.Out())))) {
      DWORD options = 0;
      if (SUCCEEDED(dialog->GetOptions(&options))) {
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
      }
      ComPointer<IShellItem> start;
      const std::wstring folder = WideFromUtf8(initialFolder);
      if (!folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr,
                                                                   IID_PPV_ARGS(start.Out())))) {
        dialog->SetFolder(start.operator->());
      }
      ComPointer<IShellItem> result;
      if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(result.Out()))) {
        PWSTR path = nullptr;
        if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
          chosen = Utf8FromWide(path);
          CoTaskMemFree(path);
        }
      }
    }
  }
  if (SUCCEEDED(initialised)) {
    CoUninitialize();
  }
  return chosen;
}

}  // namespace pelmora::win
