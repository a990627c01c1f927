/*
 * A modal dialog for editing one note: it shows the current note selected, caps its length, and
 * gives back the edited text as UTF-8 once accepted.
 */
#include "viewer/note_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

NoteDialog::NoteDialog(const std::string& title, const std::string& note, int mostUnits,
                       QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(this)) {
  setWindowTitle(FromUtf8(title));
  auto* label = new QLabel(QStringLiteral("&Note (empty removes it):"), this);
  label->setBuddy(edit_);
  edit_->setObjectName(QStringLiteral("noteText"));
  // QLineEdit counts the limit in UTF-16 code units, so a character outside the basic plane uses
  // two of them.
  edit_->setMaxLength(mostUnits);
  edit_->setText(FromUtf8(note));
  edit_->selectAll();
  // Room for about 60 average characters, whatever the desktop font.
  edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 60);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // OK closes without any check, an empty text included.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

std::string NoteDialog::note() const {
  return edit_->text().toUtf8().toStdString();
}
