#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "shell/document_launch.h"

class QWidget;

// The user guide, index.html, where an installation or a build puts it, relative to the program:
// <prefix>/share/doc/pelmoralog/ beside <prefix>/bin/, then the copy in the build folder that a
// program run from there uses.
QStringList HelpFileCandidates(const QString& executablePath);

// The first candidate that exists for the running program, or an empty text.
QString HelpFilePath();

// Hands a URL to the desktop (its web browser for the guide) and says what became of it.
using UrlOpener = std::function<pelmora::DocumentLaunch(const QUrl&)>;
// Replaces how the guide is opened (tests); an empty opener restores the desktop's.
void SetHelpUrlOpener(UrlOpener opener);

// Opens the guide in the desktop's browser, or tells the user "Failed to launch help." and why
// when there is no guide or the desktop cannot open it.
void LaunchHelp(QWidget* parent);
