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

#include "viewer/list_navigation.h"
#include "viewer/record_list_model.h"
#include "viewer/record_row_painter.h"

namespace {

constexpr int kAutoScrollIntervalMs = 50;
constexpr int kWheelStep = 120;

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
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          &RecordListView::verticalActionTriggered);

  updateRowHeight();
  updateGeometries();
}

RecordListView::~RecordListView() = default;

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

void RecordListView::itemCountChanged() {
  const bool hadSelection = !selection_.empty();
  selection_.clear();
  focusRow_ = -1;
  anchorRow_ = -1;
  dragging_ = false;
  autoScroll_.stop();
  updateScrollBars();
  viewport()->update();
  if (hadSelection) {
    emit selectionChanged();
  }
}

// ---- Selection ----

int64_t RecordListView::nextSelectedRow(int64_t row) const {
  return selection_.nextAfter(row);
}

uint64_t RecordListView::selectedRowCount() const {
  return selection_.rowCount();
}

bool RecordListView::isRowSelected(uint32_t row) const {
  return selection_.contains(row);
}

void RecordListView::deselectAll() {
  const bool changed = !selection_.empty();
  selection_.clear();
  afterSelectionChange(changed);
}

void RecordListView::selectAndFocusRow(uint32_t row) {
  if (row >= itemCount()) {
    return;
  }
  const bool changed = !selection_.contains(row);
  selection_.add(row, row);
  focusRow_ = row;
  anchorRow_ = row;
  viewport()->update();
  afterSelectionChange(changed);
}

void RecordListView::selectOnly(uint32_t row) {
  const bool changed = selection_.ranges() != std::vector<RowRange>{{row, row}};
  selection_.assign(row, row);
  focusRow_ = row;
  anchorRow_ = row;
  afterSelectionChange(changed);
}

void RecordListView::selectAll() {
  const uint32_t count = itemCount();
  if (count == 0) {
    return;
  }
  const bool changed = selection_.ranges() != std::vector<RowRange>{{0, count - 1}};
  selection_.assign(0, count - 1);
  afterSelectionChange(changed);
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
  scroll_.setMaxTopRow(count > page ? count - page : 0);
  topRow_ = std::min(topRow_, scroll_.maxTopRow());
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, scroll_.maximum());
  bar->setPageStep(scroll_.pageStep(page));
  bar->setSingleStep(1);
  bar->setValue(scroll_.valueForRow(topRow_));

  QScrollBar* hbar = horizontalScrollBar();
  const int width = viewport()->width();
  hbar->setRange(0, std::max(0, header_->length() - width));
  hbar->setPageStep(std::max(width, 1));
  header_->setOffset(hbar->value());
}

void RecordListView::setTopRow(int64_t row) {
  const auto top = static_cast<uint32_t>(std::clamp<int64_t>(row, 0, scroll_.maxTopRow()));
  if (top == topRow_) {
    return;
  }
  topRow_ = top;
  // The bar is moved after topRow_, so scrollContentsBy finds them consistent and keeps the row.
  verticalScrollBar()->setValue(scroll_.valueForRow(topRow_));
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
      target = scroll_.maxTopRow();
      break;
    default:
      return;  // a drag: the value maps to the row in scrollContentsBy
  }
  target = std::clamp<int64_t>(target, 0, scroll_.maxTopRow());
  topRow_ = static_cast<uint32_t>(target);
  verticalScrollBar()->setSliderPosition(scroll_.valueForRow(topRow_));
  viewport()->update();
}

void RecordListView::scrollContentsBy(int dx, int dy) {
  if (dx != 0) {
    header_->setOffset(horizontalScrollBar()->value());
  }
  if (dy != 0) {
    const int value = verticalScrollBar()->value();
    if (scroll_.valueForRow(topRow_) != value) {
      topRow_ = scroll_.rowForValue(value);
    }
  }
  viewport()->update();
}

void RecordListView::ensureRowVisible(uint32_t row) {
  if (row >= itemCount()) {
    return;
  }
  const uint32_t page = fullyVisibleRowCount();
  if (row < topRow_) {
    setTopRow(row);
  } else if (int64_t{row} >= int64_t{topRow_} + page) {
    setTopRow(int64_t{row} - page + 1);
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
    rows.paint(painter, r, visualRowRect(r), dirty, selection_.contains(r),
               active && focusRow_ == row);
  }
}

// ---- Keyboard ----

void RecordListView::moveFocusTo(uint32_t row, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  if (shift) {
    if (anchorRow_ < 0) {
      anchorRow_ = focusRow_ >= 0 ? focusRow_ : row;
    }
    const std::vector<RowRange> before = selection_.ranges();
    if (control) {
      selection_.add(static_cast<uint32_t>(anchorRow_), row);
    } else {
      selection_.assign(static_cast<uint32_t>(anchorRow_), row);
    }
    focusRow_ = row;
    afterSelectionChange(before != selection_.ranges());
  } else if (control) {
    // Control moves only the focus; Control+Space then toggles the focused row.
    focusRow_ = row;
    viewport()->update();
  } else {
    selectOnly(row);
  }
  ensureRowVisible(row);
}

void RecordListView::keyPressEvent(QKeyEvent* event) {
  const uint32_t count = itemCount();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool control = modifiers.testFlag(Qt::ControlModifier);

  const std::optional<uint32_t> target =
      NavigationTarget(event->key(), focusRow_, topRow_, fullyVisibleRowCount(), count);
  if (target) {
    moveFocusTo(*target, modifiers);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                             ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return;
  }
  if (count > 0 && event->matches(QKeySequence::SelectAll)) {
    selectAll();
    event->accept();
    return;
  }
  if (count > 0 && event->key() == Qt::Key_Space && focusRow_ >= 0 &&
      !modifiers.testFlag(Qt::AltModifier)) {
    const auto row = static_cast<uint32_t>(focusRow_);
    if (control) {
      selection_.toggle(row);
      anchorRow_ = row;
      afterSelectionChange(true);
    } else {
      moveFocusTo(row, modifiers);
    }
    event->accept();
    return;
  }
  // Type-ahead: whatever is typed is "found" at row 0, which gets the focus and the selection.
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (count > 0 && printable &&
      !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    selectOnly(0);
    ensureRowVisible(0);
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

void RecordListView::clickRow(uint32_t row, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  const std::vector<RowRange> before = selection_.ranges();
  if (shift) {
    if (anchorRow_ < 0) {
      anchorRow_ = focusRow_ >= 0 ? focusRow_ : row;
    }
    if (control) {
      selection_.add(static_cast<uint32_t>(anchorRow_), row);
    } else {
      selection_.assign(static_cast<uint32_t>(anchorRow_), row);
    }
  } else if (control) {
    selection_.toggle(row);
    anchorRow_ = row;
  } else {
    selection_.assign(row, row);
    anchorRow_ = row;
  }
  focusRow_ = row;
  afterSelectionChange(before != selection_.ranges());
}

void RecordListView::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  const int64_t row = rowAt(position.y());
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (event->button() == Qt::LeftButton) {
    if (row < 0) {
      // A click on the empty area below the rows drops the selection, unless it extends it.
      if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
        deselectAll();
      }
      event->accept();
      return;
    }
    // A drag from here adds its range to what was selected before the press when Control is
    // held, and replaces it otherwise.
    selectionBeforeDrag_ =
        modifiers.testFlag(Qt::ControlModifier) ? selection_.ranges() : std::vector<RowRange>{};
    clickRow(static_cast<uint32_t>(row), modifiers);
    dragging_ = true;
    lastDragPosition_ = position;
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton && row >= 0) {
    // As in desktop lists: a right click keeps a selection it lands in, and selects its row
    // otherwise.
    const auto r = static_cast<uint32_t>(row);
    if (!selection_.contains(r)) {
      selectOnly(r);
    } else {
      focusRow_ = r;
      viewport()->update();
    }
    event->accept();
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void RecordListView::dragTo(QPoint position) {
  const uint32_t count = itemCount();
  if (count == 0 || anchorRow_ < 0) {
    return;
  }
  lastDragPosition_ = position;
  const int height = viewport()->height();
  if (position.y() < 0) {
    setTopRow(int64_t{topRow_} - 1);
  } else if (position.y() >= height) {
    setTopRow(int64_t{topRow_} + 1);
  }
  if (position.y() < 0 || position.y() >= height) {
    if (!autoScroll_.isActive()) {
      autoScroll_.start(kAutoScrollIntervalMs, this);
    }
  } else {
    autoScroll_.stop();
  }
  // The row under the mouse, held to the rows that are shown and that exist.
  const int y = std::clamp(position.y(), 0, std::max(height - 1, 0));
  int64_t row = int64_t{topRow_} + y / rowHeight_;
  row = std::min<int64_t>(row, int64_t{count} - 1);
  if (position.y() >= height) {
    row = std::min<int64_t>(int64_t{topRow_} + fullyVisibleRowCount() - 1, int64_t{count} - 1);
  }
  const std::vector<RowRange> before = selection_.ranges();
  selection_.assign(selectionBeforeDrag_);
  selection_.add(static_cast<uint32_t>(anchorRow_), static_cast<uint32_t>(row));
  focusRow_ = row;
  afterSelectionChange(before != selection_.ranges());
}

void RecordListView::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && event->buttons().testFlag(Qt::LeftButton)) {
    dragTo(event->position().toPoint());
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void RecordListView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
    autoScroll_.stop();
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void RecordListView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == autoScroll_.timerId()) {
    if (dragging_) {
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
