#include "viewer/help_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

QString HelpFilePath() {
  const QFileInfo executable(QCoreApplication::applicationFilePath());
  return executable.dir().filePath(executable.completeBaseName() + QStringLiteral(".CHM"));
}

void LaunchHelp(QWidget* parent) {
  const QString helpFile = HelpFilePath();
  if (QFileInfo::exists(helpFile) && QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile))) {
    return;
  }
  QMessageBox::warning(parent, QCoreApplication::applicationName(),
                       QStringLiteral("Failed to launch help."));
}
