/*
 * Draws the timeline strip and sends its input to the WindowSession. paintEvent asks the session
 * for rectangles, given the list's top row and its count of fully visible rows, and fills each one
 * in a colour taken from the widget's palette by role. Resizes, left-button presses, moves,
 * releases and tooltips go to the session as x positions or sizes; every WindowUpdate that comes
 * back is passed to `apply_`.
 */
#include "viewer/timeline_strip_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <utility>

#include "viewer/record_list_view.h"

namespace {

pelmora::Rgb AsRgb(const QColor& colour) {
  return {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
          static_cast<uint8_t>(colour.blue())};
}

}  // namespace

TimelineStripView::TimelineStripView(pelmora::WindowSession& window, const RecordListView& list,
                                     std::function<void(const pelmora::WindowUpdate&)> apply,
                                     QWidget* parent)
    : QWidget(parent), window_(window), list_(list), apply_(std::move(apply)) {
  // Qt does not erase the background before painting, which leaves the whole picture to the
  // session's rectangles.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // With tracking off, mouseMoveEvent arrives only while a button is held, so TimelineMoved is
  // sent only during a drag.
  setMouseTracking(false);
}

int TimelineStripView::stripHeight() const {
  return pelmora::TimelineStrip::HeightAt(logicalDpiY());
}

void TimelineStripView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colours = palette();
  // The order Base, Highlight, Mid, Dark is the order the StripPalette takes, from which
  // StripColour picks by role.
  const pelmora::StripPalette strip{
      AsRgb(colours.color(QPalette::Base)), AsRgb(colours.color(QPalette::Highlight)),
      AsRgb(colours.color(QPalette::Mid)), AsRgb(colours.color(QPalette::Dark))};
  for (const pelmora::StripRect& each :
       window_.TimelinePaint(list_.topRow(), list_.fullyVisibleRowCount())) {
    const pelmora::Rgb colour = pelmora::StripColour(each.role, strip);
    painter.fillRect(each.place.left, each.place.top, each.place.width, each.place.height,
                     QColor(colour.red, colour.green, colour.blue));
  }
}

void TimelineStripView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The session learns the new size after the base class has handled the resize; its answer is
  // applied at once.
  apply_(window_.ResizeTimeline(width(), height()));
}

void TimelineStripView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The press position is rounded to a whole pixel before it is sent; the other buttons go to
  // QWidget.
  apply_(window_.TimelinePressed(qRound(event->position().x())));
}

void TimelineStripView::mouseMoveEvent(QMouseEvent* event) {
  apply_(window_.TimelineMoved(qRound(event->position().x())));
}

void TimelineStripView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  apply_(window_.TimelineReleased(qRound(event->position().x())));
}

bool TimelineStripView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // An empty text hides any tooltip still showing. The event counts as handled either way, so
    // QWidget adds no tooltip of its own.
    const std::string text = window_.TimelineTooltip(help->pos().x());
    if (text.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(),
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), this);
    }
    return true;
  }
  return QWidget::event(event);
}
