/*
 * Runs a modal file dialog for opening or saving a flag file and returns the chosen path in the
 * file system's 8-bit encoding, or nothing when the user cancels.
 */
#include "viewer/flag_file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Only the first selected file counts; a cancel or an empty selection gives nothing.
std::optional<std::string> chosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

QString flagFileFilters() {
  return QStringLiteral("PelmoraLog flags (*.pmflags);;All Files (*)");
}

}  // namespace

std::optional<std::string> chooseFlagFileToOpen(QWidget* parent, const std::string& folder) {
  QFileDialog dialog(parent, QStringLiteral("Open Flags"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(flagFileFilters());
  // An empty folder leaves the dialog in the directory it would open in by default.
  if (!folder.empty()) {
    dialog.setDirectory(fromUtf8(folder));
  }
  return chosenFile(dialog);
}

std::optional<std::string> chooseFlagFileToSave(QWidget* parent, const std::string& suggested) {
  QFileDialog dialog(parent, QStringLiteral("Save Flags As"));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(flagFileFilters());
  // A name typed without a suffix gets .pmflags added.
  dialog.setDefaultSuffix(QStringLiteral("pmflags"));
  // The suggestion is split so the dialog opens in its folder with its file name already filled
  // in.
  const QFileInfo offered(fromUtf8(suggested));
  dialog.setDirectory(offered.absolutePath());
  dialog.selectFile(offered.fileName());
  return chosenFile(dialog);
}
