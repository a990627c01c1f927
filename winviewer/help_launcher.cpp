#include "winviewer/help_launcher.h"

#include "shell/document_launch.h"
#include "shell/log_file_type.h"

namespace pelmora::win {

namespace {

std::string WithoutExtension(const std::string& path) {
  const std::string::size_type dot = path.rfind('.');
  const std::string::size_type separator = path.find_last_of("\\/");
  const bool extensionInName =
      dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return extensionInName ? path.substr(0, dot) : path;
}

}  // namespace

std::string HelpFilePath() {
  const std::string executable = RunningExecutablePath();
  const std::string::size_type separator = executable.find_last_of("\\/");
  if (separator == std::string::npos) {
    return {};
  }
  const std::string guide =
      executable.substr(0, separator) + "\\..\\share\\doc\\pelmoralog\\index.html";
  const DWORD attributes = GetFileAttributesA(guide.c_str());
  const bool isFile =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return isFile ? guide : std::string();
}

std::string ApplicationName() {
  const std::string executable = WithoutExtension(RunningExecutablePath());
  const std::string::size_type separator = executable.find_last_of("\\/");
  return separator == std::string::npos ? executable : executable.substr(separator + 1);
}

void ShowAppMessage(HWND owner, const char* text) {
  // The product's name, not the executable's: the file may be named in lower case.
  MessageBoxA(owner, text, kAppCaption, MB_OK | MB_ICONEXCLAMATION);
}

void LaunchHelp(HWND owner) {
  const std::string helpFile = HelpFilePath();
  const DocumentLaunch launch = helpFile.empty()
                                    ? DocumentLaunch{false, "The user guide is not installed."}
                                    : OpenWithDesktop(helpFile);
  if (!launch.launched) {
    ShowAppMessage(owner, ("Failed to launch help.\n\n" + launch.reason).c_str());
  }
}

}  // namespace pelmora::win
