// The main window's File > Open Flags... and File > Save Flags As...: a file dialog, then the
// session's answer.
#include <windows.h>

#include <optional>
#include <string>

#include "session/session_commands.h"
#include "winviewer/flag_file_dialog.h"
#include "winviewer/pelmora_log_dlg.h"

namespace pelmora::win {

void CPelmoraLogDlg::OnOpenFlags() {
  if (windowSession_.Busy()) {
    return;
  }
  if (const std::optional<std::string> path =
          AskForFlagFileToOpen(window_, OpenDialogFolder(Session()))) {
    ApplyUpdate(windowSession_.OpenFlags(*path));
  }
}

void CPelmoraLogDlg::OnSaveFlagsAs() {
  if (windowSession_.Busy()) {
    return;
  }
  // The dialog asked before replacing a file; a read-only one is refused with a message.
  if (const std::optional<std::string> path =
          AskForFlagFileToSave(window_, windowSession_.SuggestedFlagsPath())) {
    ApplyUpdate(windowSession_.SaveFlagsAs(*path));
  }
}

}  // namespace pelmora::win
