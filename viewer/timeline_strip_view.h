#pragma once

#include <QWidget>
#include <functional>

#include "session/window_session.h"

class RecordListView;

// The strip of bars above the record list: records per time bucket, the flagged part of each in
// the flag tint and the rows in view framed. It fills what the session's paint list holds and
// hands the mouse, tooltips and its size to the session; the answers go to `apply`.
class TimelineStripView : public QWidget {
  Q_OBJECT

 public:
  TimelineStripView(pelmora::WindowSession& window, const RecordListView& list,
                    std::function<void(const pelmora::WindowUpdate&)> apply, QWidget* parent);

  // The strip's height for the screen's resolution.
  int stripHeight() const;
  const pelmora::TimelineStrip& strip() const { return window_.Timeline(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  pelmora::WindowSession& window_;
  const RecordListView& list_;
  std::function<void(const pelmora::WindowUpdate&)> apply_;
};
