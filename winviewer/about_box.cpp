/*
 * Shows the About box modally over its owner from template IDD_ABOUTBOX; its procedure ends the
 * box on OK or Cancel and opens the user guide when help is asked for.
 */
#include "winviewer/about_box.h"

#include "winviewer/help_launcher.h"
#include "winviewer/resource_ids.h"

namespace pelmora::win {

namespace {

INT_PTR CALLBACK AboutProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      // Both buttons end the dialog with their own id.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_HELP:
      LaunchHelp(window);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowAboutBox(HWND owner) {
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, &AboutProc, 0);
}

}  // namespace pelmora::win
