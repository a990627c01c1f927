#include "winviewer/pelmora_log_app.h"

#include <commctrl.h>

#include <clocale>

#include "shell/log_file_type.h"
#include "shell/start_request.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/record_list_window.h"

namespace pelmora::win {

bool CPelmoraLogApp::PrepareWindows(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS;
  InitCommonControlsEx(&controls);
  // The C run-time's character rules follow the user's locale; paths and window text are UTF-8
  // whatever it is.
  std::setlocale(LC_ALL, "");
  return RecordListWindow::RegisterWindowClass(instance);
}

int CPelmoraLogApp::Run(const char* commandLine) {
  if (!PrepareWindows(instance_)) {
    return 1;
  }
  // Registration comes first, on every start, so that it always names the running executable.
  RegisterLogFileType();
  const StartRequest request =
      StartRequestFromCommandLine(CommandLineAfterProgramName(commandLine ? commandLine : ""));
  if (request.action == StartAction::kRegisterOnly) {
    return 0;
  }
  CPelmoraLogDlg window(request.paths);
  window.RunModal(nullptr);
  return 0;
}

}  // namespace pelmora::win
