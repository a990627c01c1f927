#include "winviewer/go_to_dialog.h"

#include <utility>
#include <vector>

#include "winviewer/resource_ids.h"

namespace pelmora::win {

namespace {

struct GoToState {
  std::string text;
  GoToCheck check;
};

INT_PTR CALLBACK GoToProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      const auto* state = reinterpret_cast<const GoToState*>(lParam);
      const HWND edit = GetDlgItem(window, IDC_GOTO_TARGET);
      SetWindowTextA(edit, state->text.c_str());
      SendMessageA(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* state = reinterpret_cast<GoToState*>(GetWindowLongPtrA(window, DWLP_USER));
        const HWND edit = GetDlgItem(window, IDC_GOTO_TARGET);
        std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
        GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
        state->text = text.data();
        // A text that names nothing keeps the dialog open with the reason, to be mended.
        if (const std::string problem = state->check ? state->check(state->text) : std::string();
            !problem.empty()) {
          SetDlgItemTextA(window, IDC_GOTO_PROBLEM, problem.c_str());
          SendMessageA(edit, EM_SETSEL, 0, -1);
          SetFocus(edit);
          return TRUE;
        }
        EndDialog(window, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::string> AskForGoToTarget(HWND owner, const std::string& previous,
                                            GoToCheck check) {
  GoToState state{previous, std::move(check)};
  if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GOTO), owner, &GoToProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK) {
    return std::nullopt;
  }
  return state.text;
}

}  // namespace pelmora::win
