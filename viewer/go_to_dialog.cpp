/*
 * Builds a one-field Go To dialog whose OK runs the caller's check and either closes or shows the
 * reason under the field, keeping the typed text for correction.
 */
#include "viewer/go_to_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GoToDialog::GoToDialog(Check check, QWidget* parent)
    : QDialog(parent),
      check_(std::move(check)),
      edit_(new QLineEdit(this)),
      problem_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Go To"));
  auto* label = new QLabel(
      QStringLiteral("&Record number, time (14:30:05) or date and time (2026-12-08 14:30):"), this);
  label->setBuddy(edit_);
  edit_->setObjectName(QStringLiteral("goToTarget"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  problem_->setObjectName(QStringLiteral("goToProblem"));
  problem_->setWordWrap(true);
  // Plain text, so a reason containing markup characters shows exactly as written.
  problem_->setTextFormat(Qt::PlainText);
  connect(buttons, &QDialogButtonBox::accepted, this, &GoToDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
}

void GoToDialog::accept() {
  // Without a check every text is accepted.
  const std::string problem = check_ ? check_(edit_->text().toUtf8().toStdString()) : "";
  if (!problem.empty()) {
    problem_->setText(QString::fromUtf8(problem.data(), static_cast<qsizetype>(problem.size())));
    adjustSize();  // room for the reason's lines
    // Selecting all lets fresh typing replace the text, while the arrow keys still allow a small
    // edit.
    edit_->selectAll();
    edit_->setFocus();
    return;  // mended in place, not typed again from the start
  }
  QDialog::accept();
}

QString GoToDialog::target() const {
  return edit_->text();
}

void GoToDialog::setTarget(const QString& text) {
  edit_->setText(text);
  // Selected so that the last target can be kept with OK or overwritten at once.
  edit_->selectAll();
}
