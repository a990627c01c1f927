#include "viewer/live_log_driver.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSocketNotifier>

#include "session/log_session.h"
#include "viewer/record_list_model.h"
#include "viewer/record_list_view.h"

namespace {

// At most this often after a notification: a writer appending record by record notifies
// thousands of times a second, the eye needs far fewer looks.
constexpr int kGatherMs = 100;
constexpr int kLookIntervalMs = 1000;

}  // namespace

LiveLogDriver::LiveLogDriver(pelmora::LogSession& session, RecordListModel* model,
                             RecordListView* list, QWidget* window)
    : QObject(window), session_(session), model_(model), list_(list), window_(window) {
  everySecond_.setInterval(kLookIntervalMs);
  connect(&everySecond_, &QTimer::timeout, this, &LiveLogDriver::refresh);
  soon_.setSingleShot(true);
  soon_.setInterval(kGatherMs);
  connect(&soon_, &QTimer::timeout, this, &LiveLogDriver::refresh);
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &LiveLogDriver::onUserScroll);
  connect(list_, &RecordListView::selectionChanged, this, &LiveLogDriver::onSelectionChanged);
  list_->installEventFilter(this);
  // On the viewport, so that it never covers the header or the scroll bars.
  statusBar_ = new QLabel(list_->viewport());
  viewport_ = list_->viewport();
  list_->viewport()->installEventFilter(this);
  statusBar_->setObjectName(QStringLiteral("liveLogStatus"));
  statusBar_->setAutoFillBackground(true);
  statusBar_->setBackgroundRole(QPalette::ToolTipBase);
  statusBar_->setForegroundRole(QPalette::ToolTipText);
  statusBar_->setMargin(4);
  statusBar_->hide();
}

void LiveLogDriver::logOpened() {
  delete notifier_;
  notifier_ = nullptr;
  const intptr_t handle = session_.ChangeNotificationHandle();
  if (handle >= 0) {
    notifier_ = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LiveLogDriver::onNotification);
  }
  if (session_.HasLog()) {
    everySecond_.start();
  } else {
    everySecond_.stop();
  }
  showStatus();
}

void LiveLogDriver::onNotification() {
  if (session_.TakeChangeNotifications()) {
    // A writer flushing record by record notifies thousands of times a second; waking for each
    // costs more than the looks themselves. Sleep through the rest until the look.
    notifier_->setEnabled(false);
    if (!soon_.isActive()) {
      soon_.start();
    }
  }
}

void LiveLogDriver::refresh() {
  if (notifier_ != nullptr && !notifier_->isEnabled()) {
    // Drained before the look, so that a change after it wakes the next one.
    session_.TakeChangeNotifications();
    notifier_->setEnabled(true);
  }
  apply(session_.Refresh());
}

void LiveLogDriver::apply(const pelmora::LiveUpdate& update) {
  updating_ = true;
  if (update.rowCountChanged) {
    // Rows added or cut at the end: the selection and the top row stay as the session left them.
    model_->rowsRearranged();
  }
  if (update.rowCountChanged || update.newlyFlagged > 0 || update.appendedRecords > 0) {
    list_->repaintRows();
    emit rowsChanged();
  }
  if (update.rowToShow) {
    showRow(*update.rowToShow);
  }
  updating_ = false;
  if (update.statusChanged) {
    showStatus();
  }
}

void LiveLogDriver::showRow(uint32_t row) {
  list_->ensureRowVisible(row);
}

void LiveLogDriver::reload() {
  const bool wasOn = session_.Follow().On();
  const pelmora::ReloadResult result = session_.Reload(list_->topRow());
  if (result.outcome != pelmora::ReloadOutcome::kReloaded) {
    return;  // the log shown stays, and so does the status that says why it should be reloaded
  }
  updating_ = true;
  model_->setItemCount(session_.RowCount());
  list_->repaintRows();
  if (result.rowToShow) {
    // The remembered row back at the top of the view, in one move (the list clamps it when too
    // few rows follow it to fill the page).
    list_->setTopRow(*result.rowToShow);
  }
  updating_ = false;
  logOpened();
  emit rowsChanged();
  noteFollow(wasOn);
}

void LiveLogDriver::setFollow(bool on) {
  const bool wasOn = session_.Follow().On();
  session_.Follow().Set(on);
  if (on && session_.RowCount() > 0) {
    updating_ = true;
    showRow(session_.RowCount() - 1);
    updating_ = false;
  }
  noteFollow(wasOn);
}

bool LiveLogDriver::following() const {
  return session_.Follow().On();
}

QString LiveLogDriver::statusText() const {
  const std::string_view text = pelmora::LiveStatusText(session_.Status());
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void LiveLogDriver::onUserScroll() {
  if (updating_) {
    return;
  }
  const bool wasOn = session_.Follow().On();
  const uint32_t rows = session_.RowCount();
  const int64_t lastVisible = int64_t{list_->topRow()} + list_->fullyVisibleRowCount() - 1;
  session_.Follow().AfterUserScroll(lastVisible, rows);
  noteFollow(wasOn);
}

void LiveLogDriver::onSelectionChanged() {
  if (updating_) {
    return;
  }
  const bool wasOn = session_.Follow().On();
  session_.Follow().AfterSelect(list_->focusRow(), session_.RowCount());
  noteFollow(wasOn);
}

void LiveLogDriver::showStatus() {
  const QString text = statusText();
  statusBar_->setText(text);
  statusBar_->setVisible(!text.isEmpty());
  placeStatusBar();
  emit statusChanged(text);
}

void LiveLogDriver::placeStatusBar() {
  const int height = statusBar_->sizeHint().height();
  const QWidget* viewport = list_->viewport();
  statusBar_->setGeometry(0, viewport->height() - height, viewport->width(), height);
  statusBar_->raise();
}

bool LiveLogDriver::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the pointer kept at the start: no call into a list that may be half destroyed
  // while its children still send events.
  if (watched == viewport_ && event->type() == QEvent::Resize && statusBar_->isVisible()) {
    placeStatusBar();
  }
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_End) {
    // The list moves its focus first; End that leaves it on the last row turns Follow on.
    QTimer::singleShot(0, this, [this] {
      const bool wasOn = session_.Follow().On();
      session_.Follow().AfterKey(pelmora::ListKey::kEnd, list_->focusRow(), session_.RowCount());
      noteFollow(wasOn);
    });
  }
  return QObject::eventFilter(watched, event);
}

void LiveLogDriver::noteFollow(bool wasOn) {
  if (session_.Follow().On() != wasOn) {
    emit followChanged(session_.Follow().On());
  }
}
