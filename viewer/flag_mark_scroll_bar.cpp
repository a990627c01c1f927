#include "viewer/flag_mark_scroll_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

FlagMarkScrollBar::FlagMarkScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

void FlagMarkScrollBar::setMarkSource(MarkSource source) {
  source_ = std::move(source);
  update();
}

QRect FlagMarkScrollBar::trackRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
}

void FlagMarkScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  const QRect track = trackRect();
  if (!source_ || track.height() <= 0) {
    return;
  }
  const std::vector<pelmora::MarkRun> runs = source_(track.height());
  if (runs.empty()) {
    return;
  }
  QPainter painter(this);
  // The marks are a narrow stripe in the middle of the track, so the handle stays visible on
  // both sides of them even where flags lie close together; the highlight colour keeps them
  // visible in light and dark palettes alike.
  const int stripe = std::max(3, track.width() / 3);
  const int inset = (track.width() - stripe) / 2;
  QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
  colour.setAlpha(190);
  for (const pelmora::MarkRun& run : runs) {
    // A lone pixel row is hard to see: every mark is at least two pixels high.
    const int height = std::max(2, run.count);
    painter.fillRect(track.left() + inset, track.top() + run.first, track.width() - 2 * inset,
                     height, colour);
  }
}
