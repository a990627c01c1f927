#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "session/export_form.h"
#include "session/export_target.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// File > Export...: which records (the flagged ones, the selected rows or all, each with its
// count), the format and the file, as the session's export form says. OK checks the file with the
// session (CheckExportTarget): a refusal keeps the dialog open with the reason, an existing file
// is replaced only once the user agrees. The export itself runs in the session afterwards.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  using TargetCheck = std::function<pelmora::ExportTarget(const std::string& typed)>;
  ExportDialog(const pelmora::ExportForm& form, TargetCheck check, QWidget* parent = nullptr);

  pelmora::ExportChoice choice() const;
  pelmora::ExportFormat format() const;
  // The file to write once accepted: absolute.
  const std::string& path() const { return target_.path; }
  // Whether the export may replace a read-only file there, as the user answered.
  pelmora::ReadOnlyTarget readOnly() const { return pelmora::ReadOnlyAnswer(target_); }

  void accept() override;

 private:
  void browse();
  void formatChanged();
  void updateOk();

  TargetCheck check_;
  pelmora::ExportTarget target_;
  std::array<QRadioButton*, 3> choices_{};
  QComboBox* format_;
  QLineEdit* path_;
  QPushButton* ok_ = nullptr;
};
