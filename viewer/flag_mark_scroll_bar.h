#pragma once

#include <QScrollBar>
#include <functional>
#include <vector>

#include "session/flag_marks.h"

// A vertical scroll bar whose track carries a mark where flagged records lie, like a minimap of
// the flagged list. The marks are asked for at each paint, for the track's height in pixels.
class FlagMarkScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  using MarkSource = std::function<std::vector<pelmora::MarkRun>(int trackPixels)>;

  explicit FlagMarkScrollBar(QWidget* parent = nullptr);

  void setMarkSource(MarkSource source);
  // The track's rectangle in the bar's coordinates, where the marks go.
  QRect trackRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MarkSource source_;
};
