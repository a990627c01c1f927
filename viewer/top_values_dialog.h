#pragma once

#include <QDialog>
#include <chrono>
#include <functional>

#include "session/window_session.h"

class QComboBox;
class QLabel;
class QTableWidget;

// View > Top Values: a modeless dialog beside the window with the most frequent values of a
// field over the flagged records, all records or the selected rows. The session counts and
// decides what a double-click flags; the dialog shows the table and hands the main window's
// part of each answer to `apply`.
class TopValuesDialog : public QDialog {
  Q_OBJECT

 public:
  TopValuesDialog(pelmora::WindowSession& window,
                  std::function<void(const pelmora::WindowUpdate&)> apply,
                  std::chrono::milliseconds progressDelay, QWidget* parent);

  // Shows the dialog with the records choice the flags suggest, and counts.
  void openBeside();
  // Counts again with the field and records chosen (the open log changed).
  void recount();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTable();
  void onRowDoubleClicked(int row);
  void copyTable();

  pelmora::WindowSession& window_;
  std::function<void(const pelmora::WindowUpdate&)> apply_;
  std::chrono::milliseconds progressDelay_;
  QComboBox* fieldBox_ = nullptr;
  QComboBox* recordsBox_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* summary_ = nullptr;
  // Ctrl held at the double-click being handled: Unflag instead of Flag.
  bool controlHeld_ = false;
  bool placed_ = false;  // moved beside the window once; afterwards where the user leaves it
};
