#pragma once

#include <QString>

class QWidget;

// The help file the program asks for: the executable's name with the extension ".CHM", beside it.
QString HelpFilePath();

// Opens the help file, or tells the user "Failed to launch help." when it cannot be shown (no help
// file ships with the viewer).
void LaunchHelp(QWidget* parent);
