#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QSocketNotifier;
class QWidget;
class RecordListModel;
class RecordListView;
namespace pelmora {
class LogSession;
struct LiveUpdate;
}  // namespace pelmora

// Keeps the window in step with a log that another process writes: it wakes on the session's
// change notifications and once a second (for file systems that never notify), lets the session
// look at the file, and shows the result in the list: new rows, the last row in Follow mode, the
// status of a cut or replaced file (a bar across the foot of the list, until the log is reloaded).
// It also carries the user's scrolling, keys and clicks to the session's Follow rules, and runs
// Reload. Every rule is the session's; this only translates.
class LiveLogDriver : public QObject {
  Q_OBJECT

 public:
  LiveLogDriver(pelmora::LogSession& session, RecordListModel* model, RecordListView* list,
                QWidget* window);

  // A log was opened (or the open failed): watch what the session watches now.
  void logOpened();
  // Looks at the file now, as a notification would.
  void refresh();
  // Opens the path again with the rules re-applied (F5).
  void reload();
  void setFollow(bool on);
  bool following() const;
  QString statusText() const;

 signals:
  void followChanged(bool on);
  void statusChanged(const QString& text);
  // The flags changed (live flags): counts shown elsewhere may need an update.
  void rowsChanged();

 private:
  void onNotification();
  void apply(const pelmora::LiveUpdate& update);
  void showRow(uint32_t row);
  void onUserScroll();
  void onSelectionChanged();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void noteFollow(bool wasOn);
  void showStatus();
  void placeStatusBar();

  pelmora::LogSession& session_;
  RecordListModel* model_;
  RecordListView* list_;
  QWidget* window_;
  const QObject* viewport_ = nullptr;  // only compared, never used: it may be going away
  QSocketNotifier* notifier_ = nullptr;
  QLabel* statusBar_ = nullptr;
  QTimer everySecond_;
  QTimer soon_;            // gathers a burst of notifications into one look
  bool updating_ = false;  // the list moves because of a look, not because of the user
};
