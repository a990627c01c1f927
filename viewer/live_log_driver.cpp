#include "viewer/live_log_driver.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSocketNotifier>

#include "session/window_session.h"
#include "viewer/record_list_view.h"

LiveLogDriver::LiveLogDriver(pelmora::WindowSession& window, RecordListView* list, QWidget* parent)
    : QObject(parent), window_(window), list_(list) {
  everySecond_.setInterval(static_cast<int>(pelmora::kLiveLookInterval.count()));
  connect(&everySecond_, &QTimer::timeout, this, &LiveLogDriver::refresh);
  soon_.setSingleShot(true);
  soon_.setInterval(static_cast<int>(pelmora::kNotificationGathering.count()));
  connect(&soon_, &QTimer::timeout, this, &LiveLogDriver::refresh);
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &LiveLogDriver::onUserScroll);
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
  const intptr_t handle = window_.Session().ChangeNotificationHandle();
  if (handle >= 0) {
    notifier_ = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LiveLogDriver::onNotification);
  }
  if (window_.Session().HasLog()) {
    everySecond_.start();
  } else {
    everySecond_.stop();
  }
  showStatus();
}

void LiveLogDriver::onNotification() {
  if (window_.Session().TakeChangeNotifications()) {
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
    window_.Session().TakeChangeNotifications();
    notifier_->setEnabled(true);
  }
  emit updateReady(window_.LiveLook());
}

void LiveLogDriver::reload() {
  emit updateReady(window_.Reload(list_->topRow(), {}));
}

QString LiveLogDriver::statusText() const {
  return QString::fromStdString(window_.Session().LiveNotice());
}

void LiveLogDriver::onUserScroll() {
  if (updating_) {
    return;
  }
  const int64_t lastVisible = int64_t{list_->topRow()} + list_->fullyVisibleRowCount() - 1;
  emit updateReady(window_.UserScrolled(lastVisible));
}

void LiveLogDriver::showStatus() {
  const QString text = statusText();
  statusBar_->setText(text);
  statusBar_->setVisible(!text.isEmpty());
  placeStatusBar();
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
    QTimer::singleShot(0, this,
                       [this] { emit updateReady(window_.KeyInList(pelmora::ListKey::kEnd)); });
  }
  return QObject::eventFilter(watched, event);
}
