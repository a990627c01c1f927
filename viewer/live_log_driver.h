#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QSocketNotifier;
class QWidget;
class RecordListView;
namespace pelmora {
class WindowSession;
struct WindowUpdate;
}  // namespace pelmora

// The timer and notifier adapter for a log that another process writes: it wakes on the
// session's change notifications (gathered as the session says) and on the session's look
// interval, asks the session to look, and hands the answer to the window. It also carries the
// user's scrolling and the End key to the session's Follow rule, and shows the status of a cut or
// replaced file as a bar across the foot of the list. Every rule is the session's.
class LiveLogDriver : public QObject {
  Q_OBJECT

 public:
  LiveLogDriver(pelmora::WindowSession& window, RecordListView* list, QWidget* parent);

  // A log was opened (or the open failed): watch what the session watches now.
  void logOpened();
  // Looks at the file now, as a notification would.
  void refresh();
  // Opens the path again with the rules re-applied (F5).
  void reload();
  QString statusText() const;
  // Shows the session's live status in the bar at the foot of the list.
  void showStatus();
  // The window scrolls the list itself: that is no move of the user's.
  void showingRow(bool on) { updating_ = on; }

 signals:
  void updateReady(const pelmora::WindowUpdate& update);

 private:
  void onNotification();
  void onUserScroll();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void placeStatusBar();

  pelmora::WindowSession& window_;
  RecordListView* list_;
  const QObject* viewport_ = nullptr;  // only compared, never used: it may be going away
  QSocketNotifier* notifier_ = nullptr;
  QLabel* statusBar_ = nullptr;
  QTimer everySecond_;
  QTimer soon_;            // gathers a burst of notifications into one look
  bool updating_ = false;  // the list moves because of the window, not because of the user
};
