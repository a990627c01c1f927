#include "winviewer/open_file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "logmodel/wide_text.h"

namespace pelmora::win {

namespace {

// Pairs of description and pattern, each NUL-terminated, the list ended by a second NUL.
constexpr wchar_t kFilter[] = L"Pelmora Log Files (*.pmlog)\0*.pmlog\0All Files (*.*)\0*.*\0";
// Long paths fit: the dialog reports a longer one as an error rather than cutting it.
constexpr DWORD kPathCapacity = 32768;

}  // namespace

std::optional<std::string> AskForLogFile(HWND owner, const std::string& initialFolder) {
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  const std::wstring folder = WideFromUtf8(initialFolder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // The working folder stays as it was: paths given on the command line are resolved against it.
  dialog.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) {
    return std::nullopt;
  }
  return Utf8FromWide(path.data());
}

}  // namespace pelmora::win
