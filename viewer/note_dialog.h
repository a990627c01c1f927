#pragma once

#include <QDialog>

class QLineEdit;

// Edit > Note...: one line of the user's own words on a record, the record named in the title.
// An empty text takes the note away.
class NoteDialog : public QDialog {
  Q_OBJECT

 public:
  // `title` and `note` are UTF-8, as the session gives them; `mostUnits` bounds what is typed.
  NoteDialog(const std::string& title, const std::string& note, int mostUnits,
             QWidget* parent = nullptr);

  // What was typed, as UTF-8.
  std::string note() const;

 private:
  QLineEdit* edit_;
};
