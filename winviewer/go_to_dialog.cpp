/*
 * Runs the modal Go To dialog over a GoToState on the caller's stack. The state's text fills the
 * box at first and later receives what was typed. OK keeps the dialog open for as long as the
 * check function returns a reason.
 */
#include "winviewer/go_to_dialog.h"

#include <utility>

#include "winviewer/resource_ids.h"
#include "winviewer/window_text.h"

namespace pelmora::win {

namespace {

struct GoToState {
  std::string text;
  GoToCheck check;
};

INT_PTR CALLBACK GoToProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Stored so that WM_COMMAND can read the state back from DWLP_USER.
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      const auto* state = reinterpret_cast<const GoToState*>(lParam);
      const HWND edit = GetDlgItem(window, IDC_GOTO_TARGET);
      SetWindowTextUtf8(edit, state->text);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* state = reinterpret_cast<GoToState*>(GetWindowLongPtrW(window, DWLP_USER));
        const HWND edit = GetDlgItem(window, IDC_GOTO_TARGET);
        // Kept before the check, so after OK the returned text is the one that passed it; an empty
        // check function accepts any text.
        state->text = WindowTextUtf8(edit);
        // A text that names nothing keeps the dialog open with the reason, to be mended.
        if (const std::string problem = state->check ? state->check(state->text) : std::string();
            !problem.empty()) {
          // The reason goes to the dialog's problem label, and the text is selected again so that
          // it can be retyped.
          SetDialogItemTextUtf8(window, IDC_GOTO_PROBLEM, problem);
          SendMessageW(edit, EM_SETSEL, 0, -1);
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
  // The state stays on this frame for the whole modal loop; after OK its text is read back as the
  // answer.
  GoToState state{previous, std::move(check)};
  if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GOTO), owner, &GoToProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK) {
    return std::nullopt;
  }
  return state.text;
}

}  // namespace pelmora::win
