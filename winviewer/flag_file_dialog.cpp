#include "winviewer/flag_file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "logmodel/wide_text.h"

namespace pelmora::win {

namespace {

// Pairs of description and pattern, each NUL-terminated, the list ended by a second NUL.
constexpr wchar_t kFilter[] = L"PelmoraLog flags (*.pmflags)\0*.pmflags\0All Files (*.*)\0*.*\0";
// Long paths fit: the dialog reports a longer one as an error rather than cutting it.
constexpr DWORD kPathCapacity = 32768;

OPENFILENAMEW DialogFor(HWND owner, std::vector<wchar_t>& path, const wchar_t* title) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrTitle = title;
  return dialog;
}

}  // namespace

std::optional<std::string> AskForFlagFileToOpen(HWND owner, const std::string& initialFolder) {
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  const std::wstring folder = WideFromUtf8(initialFolder);
  OPENFILENAMEW dialog = DialogFor(owner, path, L"Open Flags");
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // The working folder stays as it was: paths given on the command line are resolved against it.
  dialog.Flags =
      OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) {
    return std::nullopt;
  }
  return Utf8FromWide(path.data());
}

std::optional<std::string> AskForFlagFileToSave(HWND owner, const std::string& suggested) {
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  const std::wstring offered = WideFromUtf8(suggested);
  const std::size_t separator = offered.find_last_of(L"\\/");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring() : offered.substr(0, separator);
  const std::wstring name =
      separator == std::wstring::npos ? offered : offered.substr(separator + 1);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kPathCapacity - 1), path.begin());
  OPENFILENAMEW dialog = DialogFor(owner, path, L"Save Flags As");
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = L"pmflags";
  dialog.Flags =
      OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) {
    return std::nullopt;
  }
  return Utf8FromWide(path.data());
}

}  // namespace pelmora::win
