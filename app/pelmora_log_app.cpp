#include "app/pelmora_log_app.h"

#include <QApplication>
#include <clocale>
#include <cstdio>

#include "app/about_dialog.h"
#include "settings/settings_store_shutdown.h"
#include "shell/file_size_limit.h"
#include "shell/log_file_type.h"
#include "shell/start_request.h"
#include "viewer/pelmora_log_dlg.h"

CPelmoraLogApp::CPelmoraLogApp(int& argc, char** argv) : argc_(argc), argv_(argv) {}

std::unique_ptr<CPelmoraLogDlg> CPelmoraLogApp::CreateMainWindow(std::vector<std::string> paths) {
  auto window = std::make_unique<CPelmoraLogDlg>(std::move(paths));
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
  pelmora::LetFileSizeLimitFailWrites();
  // Registration comes first, on every start, so it always names the running executable; it needs
  // no display, which lets "/r" work where none exists.
  pelmora::RegisterLogFileType();
  const pelmora::StartRequest request = pelmora::ReadStartRequest(argc_, argv_);
  switch (request.action) {
    case pelmora::StartAction::kRegisterOnly:
      return 0;
    case pelmora::StartAction::kPrintUsage:
      std::fputs(pelmora::StartUsageText().c_str(), stdout);
      return 0;
    case pelmora::StartAction::kPrintVersion:
      std::fputs("PelmoraLog Version 4.1\n", stdout);
      return 0;
    case pelmora::StartAction::kOpenWindow:
      break;
  }
  // Qt would read its own options (-stylesheet=, -reverse, -platform ...) from the arguments, and
  // every one is a log path however it is spelt: Qt gets the program's name alone.
  int qtArgumentCount = 1;
  char programName[] = "pelmoralog";
  char* qtArguments[] = {argc_ > 0 ? argv_[0] : programName, nullptr};
  const QApplication application(qtArgumentCount, qtArguments);
  const std::unique_ptr<CPelmoraLogDlg> window = CreateMainWindow(request.paths);
  window->exec();
  // The settings' write-ahead log stays while the program runs; leaving, it is folded in. When
  // that cannot be done now (another copy is busy with the file) the log stays and nothing is lost.
  [[maybe_unused]] const bool folded = pelmora::CloseSettingsStore();
  return 0;
}
