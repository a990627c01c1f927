#pragma once

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

// Progress of a long operation that runs on the user-interface thread. Nothing appears for short
// operations; once `showAfter` has passed, a window-modal progress dialog with Cancel appears and
// the window keeps painting while the work goes on.
class ProgressGate {
 public:
  ProgressGate(QWidget* parent, QString label, uint64_t total, std::chrono::milliseconds showAfter);
  ~ProgressGate();
  ProgressGate(const ProgressGate&) = delete;
  ProgressGate& operator=(const ProgressGate&) = delete;

  // Reports `done` of the total; returns false once the user has cancelled.
  bool update(uint64_t done);

  bool cancelled() const { return cancelled_; }
  bool shown() const { return dialog_ != nullptr; }

 private:
  void show(uint64_t done);
  int scaled(uint64_t done) const;

  QWidget* parent_;
  QString label_;
  uint64_t total_;
  std::chrono::milliseconds showAfter_;
  QElapsedTimer sinceStart_;
  QElapsedTimer sinceEvents_;
  std::unique_ptr<QProgressDialog> dialog_;
  bool cancelled_ = false;
};
