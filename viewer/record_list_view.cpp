#include "viewer/record_list_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <optional>

#include "session/drag_scroll.h"
#include "session/top_row_showing.h"
#include "viewer/flag_mark_scroll_bar.h"
#include "viewer/record_list_model.h"
#include "viewer/record_row_painter.h"

namespace {

constexpr int kAutoScrollIntervalMs = 50;
constexpr int kWheelStep = 120;

pelmora::Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
  pelmora::Modifiers result = pelmora::Modifiers::kNone;
  if (modifiers.testFlag(Qt::ShiftModifier)) {
    result = result | pelmora::Modifiers::kShift;
  }
  if (modifiers.testFlag(Qt::ControlModifier)) {
    result = result | pelmora::Modifiers::kControl;
  }
  if (modifiers.testFlag(Qt::AltModifier)) {
    result = result | pelmora::Modifiers::kAlt;
  }
  if (modifiers.testFlag(Qt::MetaModifier)) {
    result = result | pelmora::Modifiers::kMeta;
  }
  return result;
}

std::optional<pelmora::ListKey> listKeyOf(const QKeyEvent& event) {
  if (event.matches(QKeySequence::SelectAll)) {
    return pelmora::ListKey::kSelectAll;
  }
  switch (event.key()) {
    case Qt::Key_Up:
      return pelmora::ListKey::kUp;
    case Qt::Key_Down:
      return pelmora::ListKey::kDown;
    case Qt::Key_PageUp:
      return pelmora::ListKey::kPageUp;
    case Qt::Key_PageDown:
      return pelmora::ListKey::kPageDown;
    case Qt::Key_Home:
      return pelmora::ListKey::kHome;
    case Qt::Key_End:
      return pelmora::ListKey::kEnd;
    case Qt::Key_Space:
      return pelmora::ListKey::kSpace;
    default:
      return std::nullopt;
  }
}

}  // namespace

RecordListView::RecordListView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);

  // The header has its own fixed model: the record model is reset at every row-count change,
  // which would reset a header bound to it and lose the user's column widths.
  headerModel_ = new QStandardItemModel(0, RecordListModel::kColumnCount, this);
  for (int column = 0; column < RecordListModel::kColumnCount; ++column) {
    headerModel_->setHeaderData(column, Qt::Horizontal, RecordListModel::columnHeading(column));
    headerModel_->setHeaderData(column, Qt::Horizontal,
                                static_cast<int>(RecordListModel::columnAlignment(column)),
                                Qt::TextAlignmentRole);
  }
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(headerModel_);
  header_->setSectionsMovable(false);
  header_->setSectionsClickable(false);
  header_->setSortIndicatorShown(false);
  header_->setHighlightSections(false);
  header_->setStretchLastSection(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setMinimumSectionSize(0);
  header_->setFocusPolicy(Qt::NoFocus);
  for (int column = 0; column < RecordListModel::kColumnCount; ++column) {
    header_->resizeSection(column, RecordListModel::columnWidth(column));
  }
  connect(header_, &QHeaderView::sectionResized, this, [this] {
    updateScrollBars();
    viewport()->update();
  });

  horizontalScrollBar()->setSingleStep(20);
  setVerticalScrollBar(new FlagMarkScrollBar(this));
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          &RecordListView::verticalActionTriggered);

  updateRowHeight();
  updateGeometries();
}

RecordListView::~RecordListView() = default;

void RecordListView::setFlagMarkSource(
    std::function<std::vector<pelmora::MarkRun>(int trackPixels)> source) {
  static_cast<FlagMarkScrollBar*>(verticalScrollBar())->setMarkSource(std::move(source));
}

void RecordListView::setModel(RecordListModel* model) {
  if (model_ == model) {
    return;
  }
  if (model_ != nullptr) {
    disconnect(model_, nullptr, this, nullptr);
  }
  model_ = model;
  if (model_ != nullptr) {
    connect(model_, &QAbstractItemModel::modelReset, this, &RecordListView::itemCountChanged);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &RecordListView::rowsRearranged);
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
    connect(model_, &QObject::destroyed, this, [this] {
      model_ = nullptr;
      itemCountChanged();
    });
  }
  itemCountChanged();
}

uint32_t RecordListView::itemCount() const {
  return model_ != nullptr ? model_->itemCount() : 0;
}

void RecordListView::setSelectionController(pelmora::SelectionController* controller) {
  selection_ = controller != nullptr ? controller : &ownSelection_;
  autoScroll_.stop();
  viewport()->update();
  emit selectionChanged();
}

void RecordListView::selectionReplaced() {
  viewport()->update();
  emit selectionChanged();
}

void RecordListView::rowsRearranged() {
  autoScroll_.stop();
  updateScrollBars();
  viewport()->update();
}

void RecordListView::itemCountChanged() {
  const bool hadSelection = !selection_->Selection().Empty();
  selection_->Reset();
  autoScroll_.stop();
  updateScrollBars();
  viewport()->update();
  if (hadSelection) {
    emit selectionChanged();
  }
}

// ---- Selection ----

int64_t RecordListView::nextSelectedRow(int64_t row) const {
  return selection_->Selection().NextAfter(row);
}

uint64_t RecordListView::selectedRowCount() const {
  return selection_->Selection().RowCount();
}

bool RecordListView::isRowSelected(uint32_t row) const {
  return selection_->Selection().Contains(row);
}

void RecordListView::deselectAll() {
  afterSelectionChange(selection_->DeselectAll());
}

void RecordListView::selectAndFocusRow(uint32_t row) {
  if (row >= itemCount()) {
    return;
  }
  afterSelectionChange(selection_->SelectAndFocus(row));
}

void RecordListView::afterSelectionChange(bool changed) {
  viewport()->update();
  if (changed) {
    emit selectionChanged();
  }
}

// ---- Geometry and scrolling ----

int RecordListView::rowHeight() const {
  return rowHeight_;
}

void RecordListView::updateRowHeight() {
  // Tall enough for the text and for the 16-pixel flag image.
  rowHeight_ = std::max(fontMetrics().height() + 4, 18);
}

uint32_t RecordListView::fullyVisibleRowCount() const {
  return static_cast<uint32_t>(std::max(viewport()->height() / rowHeight_, 1));
}

QRect RecordListView::visualRowRect(uint32_t row) const {
  const int64_t y = (int64_t{row} - topRow_) * rowHeight_;
  const int clampedY = static_cast<int>(std::clamp<int64_t>(y, INT_MIN / 2, INT_MAX / 2));
  return QRect(-header_->offset(), clampedY, header_->length(), rowHeight_);
}

void RecordListView::updateGeometries() {
  const int headerHeight = header_->isHidden() ? 0 : header_->sizeHint().height();
  setViewportMargins(0, headerHeight, 0, 0);
  const QRect area = viewport()->geometry();
  header_->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
  updateScrollBars();
}

void RecordListView::updateScrollBars() {
  const uint32_t count = itemCount();
  const uint32_t page = fullyVisibleRowCount();
  scroll_.SetMaxTopRow(count > page ? count - page : 0);
  topRow_ = std::min(topRow_, scroll_.MaxTopRow());
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, scroll_.Maximum());
  bar->setPageStep(scroll_.PageStep(page));
  bar->setSingleStep(1);
  bar->setValue(scroll_.ValueForRow(topRow_));

  QScrollBar* hbar = horizontalScrollBar();
  const int width = viewport()->width();
  hbar->setRange(0, std::max(0, header_->length() - width));
  hbar->setPageStep(std::max(width, 1));
  header_->setOffset(hbar->value());
}

void RecordListView::setTopRow(int64_t row) {
  const auto top = static_cast<uint32_t>(std::clamp<int64_t>(row, 0, scroll_.MaxTopRow()));
  if (top == topRow_) {
    return;
  }
  topRow_ = top;
  // The bar is moved after topRow_, so scrollContentsBy finds them consistent and keeps the row.
  verticalScrollBar()->setValue(scroll_.ValueForRow(topRow_));
  viewport()->update();
}

void RecordListView::verticalActionTriggered(int action) {
  // Steps are taken in rows, not in scroll bar units, which may cover several rows when scaled.
  const int64_t page = fullyVisibleRowCount();
  int64_t target = topRow_;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      target += 1;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      target -= 1;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      target += page;
      break;
    case QAbstractSlider::SliderPageStepSub:
      target -= page;
      break;
    case QAbstractSlider::SliderToMinimum:
      target = 0;
      break;
    case QAbstractSlider::SliderToMaximum:
      target = scroll_.MaxTopRow();
      break;
    default:
      return;  // a drag: the value maps to the row in scrollContentsBy
  }
  target = std::clamp<int64_t>(target, 0, scroll_.MaxTopRow());
  topRow_ = static_cast<uint32_t>(target);
  verticalScrollBar()->setSliderPosition(scroll_.ValueForRow(topRow_));
  viewport()->update();
}

void RecordListView::scrollContentsBy(int dx, int dy) {
  if (dx != 0) {
    header_->setOffset(horizontalScrollBar()->value());
  }
  if (dy != 0) {
    const int value = verticalScrollBar()->value();
    if (scroll_.ValueForRow(topRow_) != value) {
      topRow_ = scroll_.RowForValue(value);
    }
  }
  viewport()->update();
}

void RecordListView::ensureRowVisible(uint32_t row) {
  if (row >= itemCount()) {
    return;
  }
  if (const uint32_t top = pelmora::TopRowShowing(row, topRow_, fullyVisibleRowCount());
      top != topRow_) {
    setTopRow(top);
  }
}

void RecordListView::repaintRows() {
  viewport()->update();
}

int64_t RecordListView::rowAt(int y) const {
  if (y < 0) {
    return -1;
  }
  const int64_t row = int64_t{topRow_} + y / rowHeight_;
  return row < itemCount() ? row : -1;
}

int RecordListView::columnAt(int x) const {
  return header_->logicalIndexAt(x);
}

void RecordListView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateGeometries();
}

void RecordListView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    updateRowHeight();
    updateGeometries();
    viewport()->update();
  }
}

// ---- Painting ----

void RecordListView::paintEvent(QPaintEvent* event) {
  const uint32_t count = itemCount();
  if (count == 0) {
    return;
  }
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  const int64_t first = int64_t{topRow_} + std::max(dirty.top(), 0) / rowHeight_;
  const int64_t last = std::min<int64_t>(
      int64_t{topRow_} + std::max(dirty.bottom(), 0) / rowHeight_, int64_t{count} - 1);
  const bool active = hasFocus();
  const RecordRowPainter rows(this, *header_, *model_, active);
  for (int64_t row = first; row <= last; ++row) {
    const auto r = static_cast<uint32_t>(row);
    rows.paint(painter, r, visualRowRect(r), dirty, selection_->Selection().Contains(r),
               active && selection_->FocusRow() == row);
  }
}

// ---- Keyboard ----

void RecordListView::keyPressEvent(QKeyEvent* event) {
  const pelmora::Modifiers modifiers = modifiersOf(event->modifiers());
  if (const std::optional<pelmora::ListKey> key = listKeyOf(*event)) {
    const pelmora::KeyResult result =
        selection_->Key(*key, modifiers, topRow_, fullyVisibleRowCount(), itemCount());
    if (result.handled) {
      afterSelectionChange(result.selectionChanged);
      if (result.rowToShow) {
        ensureRowVisible(*result.rowToShow);
      }
      emit focusChosenByHand();
      event->accept();
      return;
    }
  }
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                             ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return;
  }
  const QString text = event->text();
  if (pelmora::TypingStartsSearch(!text.isEmpty() && text.at(0).isPrint(), modifiers)) {
    emit searchTyped(text);
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void RecordListView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void RecordListView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// ---- Mouse ----

void RecordListView::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  const int64_t row = rowAt(position.y());
  const pelmora::Modifiers modifiers = modifiersOf(event->modifiers());
  if (event->button() == Qt::LeftButton) {
    if (row < 0) {
      afterSelectionChange(selection_->PressBelowRows(modifiers));
    } else {
      afterSelectionChange(selection_->Press(static_cast<uint32_t>(row), modifiers));
      lastDragPosition_ = position;
      emit focusChosenByHand();
    }
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton && row >= 0) {
    afterSelectionChange(selection_->RightClick(static_cast<uint32_t>(row)));
    emit focusChosenByHand();
    event->accept();
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void RecordListView::dragTo(QPoint position) {
  const uint32_t count = itemCount();
  if (count == 0 || selection_->AnchorRow() < 0) {
    return;
  }
  lastDragPosition_ = position;
  const int height = viewport()->height();
  const pelmora::DragStep step = pelmora::DragStepAt(position.y(), height);
  if (step.scrollBy != 0) {
    setTopRow(int64_t{topRow_} + step.scrollBy);
  }
  if (!step.keepScrolling) {
    autoScroll_.stop();
  } else if (!autoScroll_.isActive()) {
    autoScroll_.start(kAutoScrollIntervalMs, this);
  }
  afterSelectionChange(selection_->DragTo(pelmora::DragRowAt(
      position.y(), height, topRow_, rowHeight_, fullyVisibleRowCount(), count)));
}

void RecordListView::mouseMoveEvent(QMouseEvent* event) {
  if (selection_->Dragging() && event->buttons().testFlag(Qt::LeftButton)) {
    dragTo(event->position().toPoint());
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void RecordListView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    selection_->Release();
    autoScroll_.stop();
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void RecordListView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == autoScroll_.timerId()) {
    if (selection_->Dragging()) {
      dragTo(lastDragPosition_);
    } else {
      autoScroll_.stop();
    }
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void RecordListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  const QPoint position = event->position().toPoint();
  emit cellDoubleClicked(rowAt(position.y()), columnAt(position.x()));
  event->accept();
}

void RecordListView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (delta.y() == 0 || event->modifiers().testFlag(Qt::AltModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // Whole notches scroll the configured number of lines; smaller deltas (touchpads) add up.
  wheelRemainder_ += delta.y();
  const int notches = wheelRemainder_ / kWheelStep;
  wheelRemainder_ -= notches * kWheelStep;
  if (notches != 0) {
    setTopRow(int64_t{topRow_} - int64_t{notches} * QApplication::wheelScrollLines());
  }
  event->accept();
}

bool RecordListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    updateRowHeight();
    updateGeometries();
  }
  return QAbstractScrollArea::viewportEvent(event);
}
