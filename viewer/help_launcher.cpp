/*
 * Finds the user guide beside the program and opens it through a replaceable opener, falling back
 * to the desktop, and tells the user when neither works.
 */
#include "viewer/help_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// One opener per process; it stays empty until SetHelpUrlOpener sets one, and while empty
// LaunchHelp goes to the desktop.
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
    // isFile skips directories and missing paths alike.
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
  // A missing guide becomes a failed launch with its reason, so every failure ends in the same
  // message box.
  const pelmora::DocumentLaunch launch =
      helpFile.isEmpty() ? pelmora::DocumentLaunch{false, "The user guide is not installed."}
      : opener           ? opener(url)
                         : pelmora::OpenWithDesktop(QFile::encodeName(helpFile).toStdString());
  if (launch.launched) {
    return;
  }
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                  QStringLiteral("Failed to launch help."), QMessageBox::Ok, parent);
  box.setInformativeText(QString::fromUtf8(launch.reason));
  box.exec();
}
