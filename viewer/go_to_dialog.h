#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

// Asks where to go: a record number, a time of day or a date and time (session Go to reads it).
// Keeps the last text typed for the next time within the run.
class GoToDialog : public QDialog {
  Q_OBJECT

 public:
  // OK asks `check` first: a reason it gives is shown in the dialog, which stays open.
  using Check = std::function<std::string(const std::string& text)>;
  explicit GoToDialog(Check check, QWidget* parent = nullptr);

  QString target() const;
  void setTarget(const QString& text);

  void accept() override;

 private:
  Check check_;
  QLineEdit* edit_;
  QLabel* problem_;
};
