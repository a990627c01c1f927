#include "viewer/timeline_strip_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "session/flag_tint.h"
#include "viewer/record_list_view.h"

namespace {

// Below this many pixels of movement a press and release is a click, not a drag.
constexpr int kDragThreshold = 3;

QColor TintOf(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  const QColor highlight = palette.color(QPalette::Highlight);
  const pelmora::Rgb tint = pelmora::FlagTint(
      {static_cast<uint8_t>(base.red()), static_cast<uint8_t>(base.green()),
       static_cast<uint8_t>(base.blue())},
      {static_cast<uint8_t>(highlight.red()), static_cast<uint8_t>(highlight.green()),
       static_cast<uint8_t>(highlight.blue())});
  return {tint.red, tint.green, tint.blue};
}

}  // namespace

TimelineStripView::TimelineStripView(pelmora::WindowSession& window, const RecordListView& list,
                                     std::function<void(const pelmora::WindowUpdate&)> apply,
                                     QWidget* parent)
    : QWidget(parent), window_(window), list_(list), apply_(std::move(apply)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

int TimelineStripView::stripHeight() const {
  return std::max(pelmora::TimelineStrip::kHeight,
                  pelmora::TimelineStrip::kHeight * logicalDpiY() / 96);
}

void TimelineStripView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Base));
  const QColor bar = colours.color(QPalette::Mid);
  const QColor flagged = TintOf(colours).darker(130);
  const int bottom = height();
  for (const pelmora::TimelineBar& each : window_.Timeline().Bars()) {
    const int gap = each.width > 2 ? 1 : 0;
    painter.fillRect(each.left, bottom - each.height, each.width - gap, each.height, bar);
    painter.fillRect(each.left, bottom - each.flaggedHeight, each.width - gap, each.flaggedHeight,
                     flagged);
  }
  const uint32_t top = list_.topRow();
  const uint32_t shown = std::max<uint32_t>(list_.fullyVisibleRowCount(), 1);
  if (const auto span = window_.TimelineSpanOfRows(top, top + shown - 1)) {
    QColor band = colours.color(QPalette::Highlight);
    band.setAlpha(48);
    painter.fillRect(span->first, 0, span->second - span->first, bottom, band);
    painter.setPen(colours.color(QPalette::Highlight));
    painter.drawRect(span->first, 0, std::max(1, span->second - span->first - 1), bottom - 1);
  }
  if (pressX_ && std::abs(dragX_ - *pressX_) >= kDragThreshold) {
    QColor chosen = colours.color(QPalette::Highlight);
    chosen.setAlpha(96);
    painter.fillRect(std::min(*pressX_, dragX_), 0, std::abs(dragX_ - *pressX_), bottom, chosen);
  }
  painter.setPen(colours.color(QPalette::Dark));
  painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TimelineStripView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  apply_(window_.ResizeTimeline(width(), height()));
}

void TimelineStripView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressX_ = qRound(event->position().x());
  dragX_ = *pressX_;
}

void TimelineStripView::mouseMoveEvent(QMouseEvent* event) {
  if (pressX_) {
    dragX_ = qRound(event->position().x());
    update();
  }
}

void TimelineStripView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressX_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const int from = *pressX_;
  const int to = qRound(event->position().x());
  pressX_.reset();
  update();
  apply_(std::abs(to - from) < kDragThreshold ? window_.TimelineClicked(from)
                                              : window_.TimelineDragged(from, to));
}

bool TimelineStripView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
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
