/*
 * Builds the export form from the session's ExportForm and turns the user's edits into a checked
 * target. The constructor fills three record choices, the format list in kExportFormats order and
 * the suggested path. The path box drives the OK button through updateOk, a format change rewrites
 * the path through formatChanged, and Browse fills the box without asking about replacement.
 * accept asks check_ for an ExportTarget and closes only when there is no refusal and any
 * replacement is agreed, so path() and readOnly() read the target of the last check.
 */
#include "viewer/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Session texts are UTF-8; the length is passed so an embedded zero byte does not cut the text
// short.
QString Local(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Format labels and extensions come as string views, which need not end in a zero byte, hence the
// explicit length.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ExportDialog::ExportDialog(const pelmora::ExportForm& form, TargetCheck check, QWidget* parent)
    : QDialog(parent),
      check_(std::move(check)),
      format_(new QComboBox(this)),
      path_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Export"));
  static constexpr std::array<const char*, 3> kNames = {"exportFlagged", "exportSelected",
                                                        "exportAll"};
  auto* which = new QVBoxLayout;
  // Radio button i stands for ExportChoice value i, since choice() casts the checked index back;
  // the object names are what the tests look for.
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    choices_[i] = new QRadioButton(Local(form.choiceLabels[i]), this);
    choices_[i]->setObjectName(QLatin1String(kNames[i]));
    which->addWidget(choices_[i]);
  }
  // initialChoice indexes the array directly, so it must be one of the three choices.
  choices_[static_cast<std::size_t>(form.initialChoice)]->setChecked(true);
  format_->setObjectName(QStringLiteral("exportFormat"));
  path_->setObjectName(QStringLiteral("exportPath"));
  // The combo's rows follow kExportFormats, so format() can map the current index back through
  // ExportFormatAt.
  for (const pelmora::ExportFormatEntry& entry : pelmora::kExportFormats) {
    format_->addItem(Latin1(entry.label));
  }
  path_->setText(Local(form.suggestedPath));

  auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(path_, 1);
  fileRow->addWidget(browse);
  auto* rows = new QFormLayout;
  rows->addRow(QStringLiteral("Records:"), which);
  rows->addRow(QStringLiteral("F&ormat:"), format_);
  // A row made of a layout gets no buddy of its own: the label names the path box, or its '&'
  // would show as a character.
  auto* fileLabel = new QLabel(QStringLiteral("F&ile:"), this);
  fileLabel->setBuddy(path_);
  rows->addRow(fileLabel, fileRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("&Export"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rows);
  layout->addWidget(buttons);
  resize(560, sizeHint().height());

  connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
  connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChanged);
  connect(path_, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
  updateOk();
  path_->setFocus();
}

pelmora::ExportChoice ExportDialog::choice() const {
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i]->isChecked()) {
      return static_cast<pelmora::ExportChoice>(i);
    }
  }
  // Reached only if no button is checked; the first choice is the answer then.
  return pelmora::ExportChoice::kFlaggedRecords;
}

pelmora::ExportFormat ExportDialog::format() const {
  return pelmora::ExportFormatAt(format_->currentIndex());
}

void ExportDialog::accept() {
  // The same trimming updateOk applies, on the path in the file system's 8-bit encoding.
  const std::string typed(
      pelmora::TrimmedExportPath(QFile::encodeName(path_->text()).toStdString()));
  target_ = check_(typed);
  if (!target_.refusal.empty()) {
    QMessageBox::warning(this, windowTitle(), Local(target_.refusal));
    return;  // the dialog stays open: the user chooses another name
  }
  // No is the default button, so Enter alone never replaces a file; any answer but Yes keeps the
  // dialog open.
  if (target_.replaces &&
      QMessageBox::question(this, windowTitle(), Local(pelmora::ReplaceQuestion(target_)),
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  QDialog::accept();
}

void ExportDialog::browse() {
  const std::string_view extension = pelmora::ExportFormatExtension(format());
  // The question before replacing a file comes once, on OK.
  const QString chosen = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export To"), path_->text(),
      QStringLiteral("%1 (*%2);;All Files (*)").arg(format_->currentText(), Latin1(extension)),
      nullptr, QFileDialog::DontConfirmOverwrite);
  if (!chosen.isEmpty()) {
    path_->setText(chosen);
  }
}

void ExportDialog::formatChanged() {
  path_->setText(
      Local(pelmora::PathForFormat(QFile::encodeName(path_->text()).toStdString(), format())));
}

void ExportDialog::updateOk() {
  ok_->setEnabled(
      !pelmora::TrimmedExportPath(QFile::encodeName(path_->text()).toStdString()).empty());
}
