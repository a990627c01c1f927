#include "viewer/help_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

UrlOpener& CurrentOpener() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

QStringList HelpFileCandidates(const QString& executablePath) {
  const QDir programFolder = QFileInfo(executablePath).absoluteDir();
  return {
      QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/doc/pelmoralog/index.html"))),
#ifdef PELMORA_BUILD_HELP_DIR
      QStringLiteral(PELMORA_BUILD_HELP_DIR "/index.html"),
#endif
  };
}

QString HelpFilePath() {
  for (const QString& candidate : HelpFileCandidates(QCoreApplication::applicationFilePath())) {
    if (QFileInfo(candidate).isFile()) {
      return candidate;
    }
  }
  return {};
}

void SetHelpUrlOpener(UrlOpener opener) {
  CurrentOpener() = std::move(opener);
}

void LaunchHelp(QWidget* parent) {
  const QString helpFile = HelpFilePath();
  const UrlOpener& opener = CurrentOpener();
  const QUrl url = QUrl::fromLocalFile(helpFile);
  if (!helpFile.isEmpty() && (opener ? opener(url) : QDesktopServices::openUrl(url))) {
    return;
  }
  QMessageBox::warning(parent, QCoreApplication::applicationName(),
                       QStringLiteral("Failed to launch help."));
}
