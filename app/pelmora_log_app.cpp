#include "app/pelmora_log_app.h"

#include <QApplication>
#include <clocale>

#include "app/about_dialog.h"
#include "shell/log_file_type.h"
#include "viewer/pelmora_log_dlg.h"

CPelmoraLogApp::CPelmoraLogApp(int& argc, char** argv) : argc_(argc), argv_(argv) {}

std::string CPelmoraLogApp::CommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      line += ' ';
    }
    line += argv[i];
  }
  return line;
}

bool CPelmoraLogApp::IsRegisterOnly(const std::string& commandLine) {
  return commandLine == "/r";
}

std::unique_ptr<CPelmoraLogDlg> CPelmoraLogApp::CreateMainWindow(std::string commandLine) {
  auto window = std::make_unique<CPelmoraLogDlg>(std::move(commandLine));
  CPelmoraLogDlg* owner = window.get();
  window->setAboutHandler([owner] {
    CAboutDlg about(owner);
    about.exec();
  });
  return window;
}

int CPelmoraLogApp::Run() {
  // Paths, record text and the clipboard are in the user's 8-bit encoding.
  std::setlocale(LC_ALL, "");
  // Registration comes first, on every start, so it always names the running executable; it needs
  // no display, which lets "/r" work where none exists.
  pelmora::RegisterLogFileType();
  const std::string commandLine = CommandLine(argc_, argv_);
  if (IsRegisterOnly(commandLine)) {
    return 0;
  }
  const QApplication application(argc_, argv_);
  const std::unique_ptr<CPelmoraLogDlg> window = CreateMainWindow(commandLine);
  window->exec();
  return 0;
}
