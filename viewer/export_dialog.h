#pragma once

#include <QDialog>
#include <cstdint>

#include "logmodel/export_line_writer.h"
#include "session/session_commands.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// File > Export...: which records (the flagged ones or the selected rows, each with its count),
// the format and the file. The export itself runs in the session once the dialog is accepted.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  ExportDialog(uint64_t flaggedCount, uint64_t selectedCount, const QString& suggestedPath,
               QWidget* parent = nullptr);

  pelmora::ExportChoice choice() const;
  pelmora::ExportFormat format() const;
  QString path() const;

 private:
  void browse();
  void formatChanged();
  void updateOk();

  QRadioButton* flagged_;
  QRadioButton* selected_;
  QComboBox* format_;
  QLineEdit* path_;
  QPushButton* ok_ = nullptr;
};
