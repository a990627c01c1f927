/*
 * Paints the normal scroll bar, then overlays flag marks on its groove: each paint asks the source
 * for runs at the groove's current height in pixels and turns them into stripes.
 */
#include "viewer/flag_mark_scroll_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include "session/shown_flag_marks.h"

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
  // The base bar first, so the marks are drawn over the groove rather than hidden by it.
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
  // The highlight colour keeps the marks visible in light and dark palettes alike.
  QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
  // Partly transparent, so the groove and handle beneath stay visible.
  colour.setAlpha(190);
  for (const pelmora::MarkStripe& mark :
       pelmora::MarkStripes(runs, track.width(), track.height())) {
    // Stripe positions are relative to the groove, hence the offset by its top-left corner.
    painter.fillRect(track.left() + mark.left, track.top() + mark.top, mark.width, mark.height,
                     colour);
  }
}
