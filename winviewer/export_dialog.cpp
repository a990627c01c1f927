#include "winviewer/export_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "session/number_text.h"
#include "winviewer/resource_ids.h"

namespace pelmora::win {

namespace {

struct FormatEntry {
  const char* label;
  ExportFormat format;
};

constexpr std::array<FormatEntry, 3> kFormats{{
    {"CSV (RFC 4180, UTF-8)", ExportFormat::kCsv},
    {"JSON Lines (UTF-8)", ExportFormat::kJsonLines},
    {"Text as copied", ExportFormat::kCopyText},
}};

constexpr DWORD kPathCapacity = 32768;

struct ExportState {
  uint64_t flagged = 0;
  uint64_t selected = 0;
  std::string suggestedPath;
  ExportRequest request;
};

std::string ItemText(HWND window, int id) {
  const HWND item = GetDlgItem(window, id);
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1, '\0');
  GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
  return text.data();
}

ExportFormat ChosenFormat(HWND window) {
  const auto index = SendDlgItemMessageA(window, IDC_EXPORT_FORMAT, CB_GETCURSEL, 0, 0);
  return index >= 0 && index < static_cast<LRESULT>(kFormats.size())
             ? kFormats[static_cast<std::size_t>(index)].format
             : ExportFormat::kCsv;
}

std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

void EnableOk(HWND window) {
  EnableWindow(GetDlgItem(window, IDOK), !TrimmedBlanks(ItemText(window, IDC_EXPORT_PATH)).empty());
}

// The file name follows the format while it still carries one of the format extensions.
void FollowFormat(HWND window) {
  std::string path = ItemText(window, IDC_EXPORT_PATH);
  for (const FormatEntry& entry : kFormats) {
    const std::string_view extension = ExportFormatExtension(entry.format);
    if (path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
      path.resize(path.size() - extension.size());
      path += ExportFormatExtension(ChosenFormat(window));
      SetDlgItemTextA(window, IDC_EXPORT_PATH, path.c_str());
      return;
    }
  }
}

void Browse(HWND window) {
  std::vector<char> path(kPathCapacity, '\0');
  const std::string current = ItemText(window, IDC_EXPORT_PATH);
  current.copy(path.data(), std::min<std::size_t>(current.size(), kPathCapacity - 1));
  const std::string_view extension = ExportFormatExtension(ChosenFormat(window));
  // "label\0*.ext\0All Files (*.*)\0*.*\0\0"
  std::string filter;
  for (const FormatEntry& entry : kFormats) {
    if (entry.format == ChosenFormat(window)) {
      filter = entry.label;
    }
  }
  filter += '\0';
  filter += "*";
  filter += extension;
  filter += '\0';
  filter += std::string_view("All Files (*.*)\0*.*\0", 20);
  const std::string defaultExtension(extension.substr(1));
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrDefExt = defaultExtension.c_str();
  dialog.lpstrTitle = "Export To";
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_HIDEREADONLY;
  if (GetSaveFileNameA(&dialog)) {
    SetDlgItemTextA(window, IDC_EXPORT_PATH, path.data());
  }
}

void Initialise(HWND window, const ExportState& state) {
  const std::string flagged = "&Flagged records (" + GroupedNumber(state.flagged) + ")";
  const std::string selected = "&Selected rows (" + GroupedNumber(state.selected) + ")";
  SetDlgItemTextA(window, IDC_EXPORT_FLAGGED, flagged.c_str());
  SetDlgItemTextA(window, IDC_EXPORT_SELECTED, selected.c_str());
  CheckRadioButton(
      window, IDC_EXPORT_FLAGGED, IDC_EXPORT_SELECTED,
      state.flagged > 0 || state.selected == 0 ? IDC_EXPORT_FLAGGED : IDC_EXPORT_SELECTED);
  for (const FormatEntry& entry : kFormats) {
    SendDlgItemMessageA(window, IDC_EXPORT_FORMAT, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(entry.label));
  }
  SendDlgItemMessageA(window, IDC_EXPORT_FORMAT, CB_SETCURSEL, 0, 0);
  SetDlgItemTextA(window, IDC_EXPORT_PATH, state.suggestedPath.c_str());
  EnableOk(window);
  const HWND path = GetDlgItem(window, IDC_EXPORT_PATH);
  SetFocus(path);
  SendMessageA(path, EM_SETSEL, 0, -1);
}

INT_PTR CALLBACK ExportProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ExportState*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    Initialise(window, *reinterpret_cast<const ExportState*>(lParam));
    return FALSE;  // the focus is set
  }
  if (message != WM_COMMAND || state == nullptr) {
    return FALSE;
  }
  switch (LOWORD(wParam)) {
    case IDOK:
      state->request.choice = IsDlgButtonChecked(window, IDC_EXPORT_SELECTED) == BST_CHECKED
                                  ? ExportChoice::kSelectedRows
                                  : ExportChoice::kFlaggedRecords;
      state->request.format = ChosenFormat(window);
      state->request.path = std::string(TrimmedBlanks(ItemText(window, IDC_EXPORT_PATH)));
      if (!state->request.path.empty()) {
        EndDialog(window, IDOK);
      }
      return TRUE;
    case IDCANCEL:
      EndDialog(window, IDCANCEL);
      return TRUE;
    case IDC_EXPORT_BROWSE:
      Browse(window);
      return TRUE;
    case IDC_EXPORT_FORMAT:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        FollowFormat(window);
      }
      return TRUE;
    case IDC_EXPORT_PATH:
      if (HIWORD(wParam) == EN_CHANGE) {
        EnableOk(window);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<ExportRequest> AskForExport(HWND owner, uint64_t flaggedCount, uint64_t selectedCount,
                                          const std::string& suggestedPath) {
  ExportState state{flaggedCount, selectedCount, suggestedPath, {}};
  if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXPORT), owner, &ExportProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK) {
    return std::nullopt;
  }
  return state.request;
}

}  // namespace pelmora::win
