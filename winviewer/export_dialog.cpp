/*
 * Runs the modal export dialog, filled from the session's form: the records choice, a format list
 * and a path box with Browse. An ExportState on AskForExport's stack holds the form, the check and
 * the request being built. Its address arrives as the init parameter and is kept in DWLP_USER. OK
 * lets the session check the path and may ask before replacing a file; only then does it fill the
 * request that AskForExport returns.
 */
#include "winviewer/export_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "logmodel/wide_text.h"
#include "winviewer/resource_ids.h"
#include "winviewer/window_text.h"

namespace pelmora::win {

namespace {

// Buffer size in wide characters for the save dialog, so that long paths fit.
constexpr DWORD kPathCapacity = 32768;

// Radio ids in ExportChoice order: position i stands for the choice cast from i, both when a radio
// is checked and when the choice is read back.
constexpr std::array<int, 3> kChoiceIds = {IDC_EXPORT_FLAGGED, IDC_EXPORT_SELECTED, IDC_EXPORT_ALL};

struct ExportState {
  // A reference: the modal dialog ends before AskForExport returns, so the caller's form outlives
  // it.
  const ExportForm& form;
  ExportTargetCheck check;
  ExportRequest request;
};

std::string ItemText(HWND window, int id) {
  return DialogItemTextUtf8(window, id);
}

ExportFormat ChosenFormat(HWND window) {
  return ExportFormatAt(
      static_cast<int>(SendDlgItemMessageW(window, IDC_EXPORT_FORMAT, CB_GETCURSEL, 0, 0)));
}

// OK is enabled only while the trimmed path has some text.
void EnableOk(HWND window) {
  EnableWindow(GetDlgItem(window, IDOK),
               !TrimmedExportPath(ItemText(window, IDC_EXPORT_PATH)).empty());
}

void FollowFormat(HWND window) {
  const std::string path = PathForFormat(ItemText(window, IDC_EXPORT_PATH), ChosenFormat(window));
  SetDialogItemTextUtf8(window, IDC_EXPORT_PATH, path);
}

void Browse(HWND window) {
  // Seeded with the typed path, cut short enough to leave room for the terminating zero.
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  const std::wstring current = WideFromUtf8(ItemText(window, IDC_EXPORT_PATH));
  current.copy(path.data(), std::min<std::size_t>(current.size(), kPathCapacity - 1));
  const std::string_view extension = ExportFormatExtension(ChosenFormat(window));
  // "label\0*.ext\0All Files (*.*)\0*.*\0\0"
  std::string filter;
  // When no entry matches, the label stays empty and the first filter pair has only its pattern.
  for (const ExportFormatEntry& entry : kExportFormats) {
    if (entry.format == ChosenFormat(window)) {
      filter = entry.label;
    }
  }
  filter += '\0';
  filter += "*";
  filter += extension;
  filter += '\0';
  // Given with its length so that the embedded zeros are kept; the list's final zero comes from
  // c_str().
  filter += std::string_view("All Files (*.*)\0*.*\0", 20);
  const std::wstring wideFilter = WideFromUtf8(filter);
  // lpstrDefExt takes the extension without its leading dot.
  const std::wstring defaultExtension = WideFromUtf8(extension.substr(1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window;
  dialog.lpstrFilter = wideFilter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrDefExt = defaultExtension.c_str();
  dialog.lpstrTitle = L"Export To";
  // The question before replacing a file comes once, on OK; the working folder stays where it
  // was, since paths given on the command line are resolved against it.
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (GetSaveFileNameW(&dialog)) {
    SetDialogItemTextUtf8(window, IDC_EXPORT_PATH, Utf8FromWide(path.data()));
  }
}

void Initialise(HWND window, const ExportState& state) {
  for (std::size_t i = 0; i < kChoiceIds.size(); ++i) {
    SetDialogItemTextUtf8(window, kChoiceIds[i], state.form.choiceLabels[i]);
  }
  // initialChoice is used as an index into kChoiceIds, so it must be one of its three positions.
  CheckRadioButton(window, kChoiceIds.front(), kChoiceIds.back(),
                   kChoiceIds[static_cast<std::size_t>(state.form.initialChoice)]);
  for (const ExportFormatEntry& entry : kExportFormats) {
    const std::wstring label = WideFromUtf8(entry.label);
    SendDlgItemMessageW(window, IDC_EXPORT_FORMAT, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(label.c_str()));
  }
  // ChosenFormat maps the selected index back through ExportFormatAt, so the list keeps the order
  // of kExportFormats; the first format is selected at start.
  SendDlgItemMessageW(window, IDC_EXPORT_FORMAT, CB_SETCURSEL, 0, 0);
  SetDialogItemTextUtf8(window, IDC_EXPORT_PATH, state.form.suggestedPath);
  EnableOk(window);
  const HWND path = GetDlgItem(window, IDC_EXPORT_PATH);
  SetFocus(path);
  SendMessageW(path, EM_SETSEL, 0, -1);
}

ExportChoice ChosenRecords(HWND window) {
  for (std::size_t i = 0; i < kChoiceIds.size(); ++i) {
    if (IsDlgButtonChecked(window, kChoiceIds[i]) == BST_CHECKED) {
      return static_cast<ExportChoice>(i);
    }
  }
  // With no radio checked, the flagged records are the answer.
  return ExportChoice::kFlaggedRecords;
}

// OK: the session's word on the file; true when the dialog may close.
bool Accept(HWND window, ExportState& state) {
  const ExportTarget target =
      state.check(std::string(TrimmedExportPath(ItemText(window, IDC_EXPORT_PATH))));
  if (!target.refusal.empty()) {
    MessageBoxUtf8(window, target.refusal, "Export", MB_OK | MB_ICONWARNING);
    return false;
  }
  // No is the default button, so Enter alone never replaces a file; any answer but Yes keeps the
  // dialog open.
  if (target.replaces && MessageBoxUtf8(window, ReplaceQuestion(target), "Export",
                                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
    return false;
  }
  state.request.choice = ChosenRecords(window);
  state.request.format = ChosenFormat(window);
  state.request.path = target.path;
  state.request.readOnly = ReadOnlyAnswer(target);
  return true;
}

INT_PTR CALLBACK ExportProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read before the WM_INITDIALOG test: messages that arrive earlier find no state yet and are
  // ignored below.
  auto* state = reinterpret_cast<ExportState*>(GetWindowLongPtrW(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    Initialise(window, *reinterpret_cast<const ExportState*>(lParam));
    return FALSE;  // the focus is set
  }
  if (message != WM_COMMAND || state == nullptr) {
    return FALSE;
  }
  switch (LOWORD(wParam)) {
    case IDOK:
      if (Accept(window, *state)) {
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

std::optional<ExportRequest> AskForExport(HWND owner, const ExportForm& form,
                                          ExportTargetCheck check) {
  ExportState state{form, std::move(check), {}};
  if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EXPORT), owner, &ExportProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK) {
    return std::nullopt;
  }
  return state.request;
}

}  // namespace pelmora::win
