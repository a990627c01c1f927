#pragma once

#include <optional>
#include <string>

class QWidget;

// The file dialogs of File > Open Flags... and File > Save Flags As...: the chosen flag file as
// UTF-8, or nothing when the user cancelled.
std::optional<std::string> chooseFlagFileToOpen(QWidget* parent, const std::string& folder);
std::optional<std::string> chooseFlagFileToSave(QWidget* parent, const std::string& suggested);
