#pragma once

#include <QDialog>

class QLineEdit;

// Asks where to go: a record number, a time of day or a date and time (session Go to reads it).
// Keeps the last text typed for the next time within the run.
class GoToDialog : public QDialog {
  Q_OBJECT

 public:
  explicit GoToDialog(QWidget* parent = nullptr);

  QString target() const;
  void setTarget(const QString& text);

 private:
  QLineEdit* edit_;
};
