#include "viewer/go_to_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GoToDialog::GoToDialog(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Go To"));
  auto* label = new QLabel(
      QStringLiteral("&Record number, time (14:30:05) or date and time (2026-12-08 14:30):"), this);
  label->setBuddy(edit_);
  edit_->setObjectName(QStringLiteral("goToTarget"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

QString GoToDialog::target() const {
  return edit_->text();
}

void GoToDialog::setTarget(const QString& text) {
  edit_->setText(text);
  edit_->selectAll();
}
