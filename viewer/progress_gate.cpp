/*
 * Reports a long operation's progress from the user-interface thread. update() stays silent until
 * showAfter has passed since construction, then creates a window-modal dialog scaled to 0–1000.
 * After that it refreshes the dialog and pumps events at most every 50 ms. Each pump reads the
 * Cancel button, and a cancel sticks, so every later update returns false at once.
 */
#include "viewer/progress_gate.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <utility>

namespace {
constexpr int kScale = 1000;
// Often enough to keep the window responsive, rarely enough to cost nothing.
constexpr qint64 kEventIntervalMs = 50;
}  // namespace

ProgressGate::ProgressGate(QWidget* parent, QString label, uint64_t total,
                           std::chrono::milliseconds showAfter)
    : parent_(parent), label_(std::move(label)), total_(total), showAfter_(showAfter) {
  sinceStart_.start();
  sinceEvents_.start();
}

ProgressGate::~ProgressGate() = default;

bool ProgressGate::update(uint64_t done) {
  if (cancelled_) {
    return false;
  }
  if (!dialog_) {
    if (sinceStart_.elapsed() < showAfter_.count()) {
      return true;
    }
    show(done);
  } else if (sinceEvents_.elapsed() >= kEventIntervalMs) {
    dialog_->setValue(scaled(done));
  } else {
    // Between pumps update returns true without touching the dialog, so it is cheap to call for
    // every item.
    return true;
  }
  QCoreApplication::processEvents();
  sinceEvents_.restart();
  cancelled_ = dialog_->wasCanceled();
  return !cancelled_;
}

void ProgressGate::show(uint64_t done) {
  dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, kScale, parent_);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
  dialog_->setValue(scaled(done));
  dialog_->show();
}

int ProgressGate::scaled(uint64_t done) const {
  if (total_ == 0) {
    return 0;
  }
  // Example: 3 of 12 done gives 250. A done beyond the total is clamped to the full 1000, and a
  // zero total keeps the bar at 0.
  const uint64_t clamped = std::min(done, total_);
  return static_cast<int>(static_cast<double>(clamped) / static_cast<double>(total_) * kScale);
}
