/*
 * Runs the modal note box: AskForNote hands a NoteState on its own stack to NoteProc through the
 * dialog's start parameter, NoteProc keeps the pointer in the dialog's user slot, fills the box
 * from it and writes the edited text back only on OK, so the caller reads state.text only after an
 * IDOK result.
 */
#include "winviewer/note_dialog.h"

#include "winviewer/resource_ids.h"
#include "winviewer/window_text.h"

namespace pelmora::win {
namespace {

struct NoteState {
  std::string title;
  std::string text;
  std::size_t mostUnits = 0;
};

INT_PTR CALLBACK NoteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Stored first, because the OK branch of WM_COMMAND finds the state only through this slot.
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      const auto* state = reinterpret_cast<const NoteState*>(lParam);
      SetWindowTextUtf8(window, state->title);
      const HWND edit = GetDlgItem(window, IDC_NOTE_TEXT);
      // The unit limit is applied before the text is set.
      SendMessageW(edit, EM_LIMITTEXT, state->mostUnits, 0);
      SetWindowTextUtf8(edit, state->text);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      // FALSE tells the dialog manager not to move the focus that SetFocus just gave the edit box.
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* state = reinterpret_cast<NoteState*>(GetWindowLongPtrW(window, DWLP_USER));
        state->text = DialogItemTextUtf8(window, IDC_NOTE_TEXT);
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

std::optional<std::string> AskForNote(HWND owner, const std::string& title, const std::string& note,
                                      std::size_t mostUnits) {
  NoteState state{title, note, mostUnits};
  // Any result other than IDOK, including the -1 of a dialog that could not be created, gives
  // nothing.
  if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_NOTE), owner, &NoteProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK) {
    return std::nullopt;
  }
  return state.text;
}

}  // namespace pelmora::win
