#include "viewer/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "session/number_text.h"

namespace {

struct FormatEntry {
  const char* label;
  pelmora::ExportFormat format;
};

constexpr FormatEntry kFormats[] = {
    {"CSV (RFC 4180, UTF-8)", pelmora::ExportFormat::kCsv},
    {"JSON Lines (UTF-8)", pelmora::ExportFormat::kJsonLines},
    {"Text as copied", pelmora::ExportFormat::kCopyText},
};

QString CountText(uint64_t count) {
  return QString::fromStdString(pelmora::GroupedNumber(count));
}

QString Extension(pelmora::ExportFormat format) {
  const std::string_view extension = pelmora::ExportFormatExtension(format);
  return QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

}  // namespace

ExportDialog::ExportDialog(uint64_t flaggedCount, uint64_t selectedCount,
                           const QString& suggestedPath, QWidget* parent)
    : QDialog(parent),
      flagged_(new QRadioButton(
          QStringLiteral("&Flagged records (%1)").arg(CountText(flaggedCount)), this)),
      selected_(new QRadioButton(
          QStringLiteral("&Selected rows (%1)").arg(CountText(selectedCount)), this)),
      format_(new QComboBox(this)),
      path_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Export"));
  flagged_->setObjectName(QStringLiteral("exportFlagged"));
  selected_->setObjectName(QStringLiteral("exportSelected"));
  format_->setObjectName(QStringLiteral("exportFormat"));
  path_->setObjectName(QStringLiteral("exportPath"));
  // The flagged records are what is usually wanted; without flags, the selection.
  (flaggedCount > 0 || selectedCount == 0 ? flagged_ : selected_)->setChecked(true);
  for (const FormatEntry& entry : kFormats) {
    format_->addItem(QString::fromLatin1(entry.label));
  }
  path_->setText(suggestedPath);

  auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(path_, 1);
  fileRow->addWidget(browse);
  auto* form = new QFormLayout;
  auto* which = new QVBoxLayout;
  which->addWidget(flagged_);
  which->addWidget(selected_);
  form->addRow(QStringLiteral("Records:"), which);
  form->addRow(QStringLiteral("F&ormat:"), format_);
  form->addRow(QStringLiteral("F&ile:"), fileRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("&Export"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  resize(560, sizeHint().height());

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
  connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChanged);
  connect(path_, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
  updateOk();
  path_->setFocus();
}

pelmora::ExportChoice ExportDialog::choice() const {
  return selected_->isChecked() ? pelmora::ExportChoice::kSelectedRows
                                : pelmora::ExportChoice::kFlaggedRecords;
}

pelmora::ExportFormat ExportDialog::format() const {
  const int index = format_->currentIndex();
  return index >= 0 && index < static_cast<int>(std::size(kFormats)) ? kFormats[index].format
                                                                     : pelmora::ExportFormat::kCsv;
}

QString ExportDialog::path() const {
  return path_->text().trimmed();
}

void ExportDialog::browse() {
  const QString chosen = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export To"), path(),
      QStringLiteral("%1 (*%2);;All Files (*)").arg(format_->currentText(), Extension(format())));
  if (!chosen.isEmpty()) {
    path_->setText(chosen);
  }
}

void ExportDialog::formatChanged() {
  // The file name follows the format while it still carries one of the format extensions.
  QString text = path();
  for (const FormatEntry& entry : kFormats) {
    const QString extension = Extension(entry.format);
    if (text.endsWith(extension)) {
      text.chop(extension.size());
      path_->setText(text + Extension(format()));
      return;
    }
  }
}

void ExportDialog::updateOk() {
  ok_->setEnabled(!path().isEmpty());
}
