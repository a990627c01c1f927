/*
 * Finds the installed user guide beside the running program and opens it through the desktop's
 * association. Any failure is reported in the application's own message box.
 */
#include "winviewer/help_launcher.h"

#include "logmodel/wide_text.h"
#include "session/user_guide.h"
#include "shell/document_launch.h"
#include "shell/log_file_type.h"
#include "winviewer/window_text.h"

namespace pelmora::win {

std::string HelpFilePath() {
  const std::string guide = UserGuidePath(RunningExecutablePath());
  // An empty path or a failed attribute query counts as missing, and so does a folder of that
  // name.
  const DWORD attributes =
      guide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WideFromUtf8(guide).c_str());
  const bool isFile =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return isFile ? guide : std::string();
}

void ShowAppMessage(HWND owner, const char* text) {
  // The product's name, not the executable's: the file may be named in lower case.
  MessageBoxUtf8(owner, text, kAppCaption, MB_OK | MB_ICONEXCLAMATION);
}

void LaunchHelp(HWND owner) {
  const std::string helpFile = HelpFilePath();
  // A missing guide is reported with the session's own reason text, through the same failure
  // message as a failed launch.
  const DocumentLaunch launch = helpFile.empty()
                                    ? DocumentLaunch{false, std::string(kUserGuideMissing)}
                                    : OpenWithDesktop(helpFile);
  if (!launch.launched) {
    ShowAppMessage(owner, HelpLaunchFailureText(launch.reason).c_str());
  }
}

}  // namespace pelmora::win
