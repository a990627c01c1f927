/*
 * Draws the record list itself instead of using a Qt item view: a QAbstractScrollArea whose rows
 * come from a RecordRows source and whose scroll position lives in a ListViewport that maps rows
 * to pixels and to scroll-bar units. Selection and focus are kept by a SelectionController; keys,
 * presses, drags and right clicks become its calls, and afterSelectionChange repaints and signals
 * when it reports a change. The header is a QHeaderView fed by a headings-only model, and
 * paintEvent hands each dirty row to RecordRowPainter. The owner calls rowsChanged whenever the
 * source's row count changes.
 */
#include "viewer/record_list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimerEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "session/list_columns.h"
#include "session/record_rows.h"
#include "viewer/column_header_controller.h"
#include "viewer/flag_mark_scroll_bar.h"
#include "viewer/record_row_painter.h"

namespace {

constexpr int kAutoScrollIntervalMs = 50;
constexpr int kHorizontalStep = 20;

// Only Shift, Control, Alt and Meta carry over, one flag at a time; e.g. Shift+Control gives
// kShift | kControl.
pelmora::Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
  pelmora::Modifiers result = pelmora::Modifiers::kNone;
  const std::pair<Qt::KeyboardModifier, pelmora::Modifiers> pairs[] = {
      {Qt::ShiftModifier, pelmora::Modifiers::kShift},
      {Qt::ControlModifier, pelmora::Modifiers::kControl},
      {Qt::AltModifier, pelmora::Modifiers::kAlt},
      {Qt::MetaModifier, pelmora::Modifiers::kMeta}};
  for (const auto& [qt, ours] : pairs) {
    if (modifiers.testFlag(qt)) {
      result = result | ours;
    }
  }
  return result;
}

std::optional<pelmora::ListKey> listKeyOf(const QKeyEvent& event) {
  // Select-all is matched by the platform's key sequence before the plain key codes are tried.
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

std::optional<pelmora::ScrollAction> scrollActionOf(int action) {
  // Only stepping actions are mapped; each becomes a step the viewport counts in rows.
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return pelmora::ScrollAction::kLineDown;
    case QAbstractSlider::SliderSingleStepSub:
      return pelmora::ScrollAction::kLineUp;
    case QAbstractSlider::SliderPageStepAdd:
      return pelmora::ScrollAction::kPageDown;
    case QAbstractSlider::SliderPageStepSub:
      return pelmora::ScrollAction::kPageUp;
    case QAbstractSlider::SliderToMinimum:
      return pelmora::ScrollAction::kToTop;
    case QAbstractSlider::SliderToMaximum:
      return pelmora::ScrollAction::kToBottom;
    default:
      return std::nullopt;  // a drag: the value maps to the row in scrollContentsBy
  }
}

}  // namespace

RecordListView::RecordListView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // With input methods off, typed characters arrive as key presses with text, which keyPressEvent
  // can turn into a search.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);

  // A model with no rows serves only the headings and their alignment; the cells are painted by
  // the view, not taken from this model.
  auto* headings = new QStandardItemModel(0, pelmora::kListColumnCount, this);
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    const pelmora::ListColumnInfo& info = pelmora::kListColumns[static_cast<std::size_t>(column)];
    headings->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(info.heading));
    headings->setHeaderData(column, Qt::Horizontal,
                            static_cast<int>(RecordRowPainter::alignmentOf(column)),
                            Qt::TextAlignmentRole);
  }
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(headings);
  // Sections can't be moved, so the columns keep the column table's order.
  header_->setSectionsMovable(false);
  header_->setSectionsClickable(false);
  header_->setHighlightSections(false);
  header_->setStretchLastSection(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  // A zero minimum lets the user shrink a column to nothing.
  header_->setMinimumSectionSize(0);
  header_->setFocusPolicy(Qt::NoFocus);
  // A column resized by the user changes the header's length, so the horizontal range and the
  // painted cells must follow.
  connect(header_, &QHeaderView::sectionResized, this, [this] {
    updateScrollBars();
    viewport()->update();
  });
  columns_ = new ColumnHeaderController(this);

  horizontalScrollBar()->setSingleStep(kHorizontalStep);
  // The vertical bar is replaced before its action signal is connected, so the connection is made
  // on the bar that draws the flag marks.
  setVerticalScrollBar(new FlagMarkScrollBar(this));
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          &RecordListView::verticalActionTriggered);
  // The row height follows the font; changeEvent sets it again when the font or style changes.
  viewport_.SetRowHeight(pelmora::ListViewport::RowHeightFor(fontMetrics().height()));
  updateGeometries();
}

RecordListView::~RecordListView() = default;

void RecordListView::setFlagMarkSource(
    std::function<std::vector<pelmora::MarkRun>(int trackPixels)> source) {
  // The cast relies on the FlagMarkScrollBar installed as the vertical bar in the constructor.
  static_cast<FlagMarkScrollBar*>(verticalScrollBar())->setMarkSource(std::move(source));
}

void RecordListView::setRows(const pelmora::RecordRows* rows) {
  rows_ = rows;
  rowsChanged();
}

void RecordListView::rowsChanged() {
  // A running drag auto-scroll is stopped, since the rows it was moving over may be gone.
  autoScroll_.stop();
  columns_->setSeveralLogs(rows_ != nullptr && rows_->SeveralLogs());
  viewport_.SetRowCount(rows_ != nullptr ? rows_->RowCount() : 0);
  updateScrollBars();
  viewport()->update();
}

void RecordListView::setSelectionController(pelmora::SelectionController* controller) {
  // A null controller selects the view's own, so later calls can use selection_ without a check.
  selection_ = controller != nullptr ? controller : &ownSelection_;
  autoScroll_.stop();
  selectionReplaced();
}

void RecordListView::selectionReplaced() {
  viewport()->update();
  emit selectionChanged();
}

// ---- Selection ----

int64_t RecordListView::nextSelectedRow(int64_t row) const {
  return selection_->Selection().NextAfter(row);
}

uint64_t RecordListView::selectedRowCount() const {
  return selection_->Selection().RowCount();
}

void RecordListView::selectAndFocusRow(uint32_t row) {
  // Rows at or past the viewport's row count are ignored, so a stale row number can't select past
  // the end.
  if (row < viewport_.RowCount()) {
    afterSelectionChange(selection_->SelectAndFocus(row));
  }
}

void RecordListView::deselectAll() {
  afterSelectionChange(selection_->DeselectAll());
}

void RecordListView::afterSelectionChange(bool changed) {
  viewport()->update();
  if (changed) {
    emit selectionChanged();
  }
}

// ---- Geometry and scrolling ----

QRect RecordListView::visualRowRect(uint32_t row) const {
  // The row spans the whole header length, shifted left by the horizontal scroll offset, so it can
  // start left of the viewport.
  return QRect(-header_->offset(), viewport_.RowTop(row), header_->length(), rowHeight());
}

int RecordListView::columnAt(int x) const {
  return header_->logicalIndexAt(x);
}

void RecordListView::updateGeometries() {
  // The header sits in the top viewport margin: the margin is set first, then the header is placed
  // just above the viewport's new geometry.
  const int headerHeight = header_->isHidden() ? 0 : header_->sizeHint().height();
  setViewportMargins(0, headerHeight, 0, 0);
  const QRect area = viewport()->geometry();
  header_->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
  updateScrollBars();
}

void RecordListView::updateScrollBars() {
  // The viewport's mapping may fit several rows into one bar unit, so range, page and value come
  // from it, not from the row count.
  viewport_.SetAreaHeight(viewport()->height());
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, viewport_.Mapping().Maximum());
  bar->setPageStep(viewport_.BarPage());
  bar->setSingleStep(1);
  bar->setValue(viewport_.BarValue());

  QScrollBar* hbar = horizontalScrollBar();
  const int width = viewport()->width();
  // Example: a header 1200 px wide in an 800 px viewport gives a range of 0–400; a narrower header
  // gives 0.
  hbar->setRange(0, std::max(0, header_->length() - width));
  hbar->setPageStep(std::max(width, 1));
  header_->setOffset(hbar->value());
}

void RecordListView::topRowMoved(bool moved) {
  if (moved) {
    // The bar is moved after the top row, so scrollContentsBy finds them consistent.
    verticalScrollBar()->setValue(viewport_.BarValue());
    viewport()->update();
  }
}

void RecordListView::setTopRow(int64_t row) {
  // SetTopRow reports whether the top row changed; only then are the bar and the paint brought
  // along.
  topRowMoved(viewport_.SetTopRow(row));
}

void RecordListView::showRow(uint32_t row, pelmora::ShowRowAs how) {
  topRowMoved(viewport_.ShowRow(row, how));
}

void RecordListView::ensureRowVisible(uint32_t row) {
  topRowMoved(viewport_.ShowRowMinimally(row));
}

void RecordListView::verticalActionTriggered(int action) {
  // Steps are taken in rows, not in scroll bar units, which may cover several rows when scaled.
  if (const std::optional<pelmora::ScrollAction> step = scrollActionOf(action)) {
    // The viewport takes the step first and then the slider is set to its bar value, so the
    // following scrollContentsBy finds both equal and moves nothing again.
    viewport_.Scroll(*step);
    verticalScrollBar()->setSliderPosition(viewport_.BarValue());
    viewport()->update();
  }
}

void RecordListView::scrollContentsBy(int dx, int dy) {
  if (dx != 0) {
    header_->setOffset(horizontalScrollBar()->value());
  }
  // A bar value already equal to the viewport's means the view moved itself (topRowMoved or a
  // stepped action), so only a drag or an outside setValue moves the top row here.
  if (dy != 0 && viewport_.BarValue() != verticalScrollBar()->value()) {
    viewport_.ScrollToBarValue(verticalScrollBar()->value());
  }
  viewport()->update();
}

void RecordListView::repaintRows() {
  viewport()->update();
}

void RecordListView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateGeometries();
}

void RecordListView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // A new font or style can change the text height, so the row height, the header's height and
    // the bar ranges are all recomputed.
    viewport_.SetRowHeight(pelmora::ListViewport::RowHeightFor(fontMetrics().height()));
    updateGeometries();
    viewport()->update();
  }
}

// ---- Painting ----

bool RecordListView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) {
    return QAbstractScrollArea::viewportEvent(event);
  }
  // The tooltip shows the note of the row under the pointer; a row without a note, or no row,
  // hides any shown tooltip and leaves the event ignored.
  const auto* help = static_cast<QHelpEvent*>(event);
  const int64_t row = rowAt(help->pos().y());
  const std::string* note =
      rows_ != nullptr && row >= 0 ? rows_->RowNote(static_cast<uint32_t>(row)) : nullptr;
  if (note == nullptr) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // The user's words as they are: a note that looks like markup is not rendered as such.
  const QString text = QString::fromUtf8(note->data(), static_cast<qsizetype>(note->size()));
  QToolTip::showText(help->globalPos(),
                     QStringLiteral("<qt>") + text.toHtmlEscaped().replace(u'\n', "<br>") +
                         QStringLiteral("</qt>"),
                     viewport(), visualRowRect(static_cast<uint32_t>(row)));
  return true;
}

void RecordListView::paintEvent(QPaintEvent* event) {
  const QRect dirty = event->rect();
  // Only the rows that meet the dirty area are painted; with no row source, or an empty span where
  // last comes before first, nothing is drawn over the base background.
  const pelmora::RowSpan span = viewport_.RowsBetween(dirty.top(), dirty.bottom());
  if (rows_ == nullptr || span.last < span.first) {
    return;
  }
  QPainter painter(viewport());
  // Focus decides the active colours and whether the focus row is marked at all.
  const bool active = hasFocus();
  const RecordRowPainter painterForRows(this, *header_, *rows_, active);
  for (int64_t row = span.first; row <= span.last; ++row) {
    const auto r = static_cast<uint32_t>(row);
    painterForRows.paint(painter, r, visualRowRect(r), dirty, selection_->Selection().Contains(r),
                         active && selection_->FocusRow() == row);
  }
}

// ---- Keyboard ----

void RecordListView::keyPressEvent(QKeyEvent* event) {
  const pelmora::Modifiers modifiers = modifiersOf(event->modifiers());
  // The menu key alone, or Shift+F10, opens the focus menu before any list key is tried.
  if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    emit focusMenuRequested(focusMenuPosition());
    event->accept();
    return;
  }
  if (const std::optional<pelmora::ListKey> key = listKeyOf(*event)) {
    // The controller gets the top row, the fully visible row count for page steps and the row
    // count; it says whether it handled the key, whether the selection changed and which row to
    // bring into view.
    const pelmora::KeyResult result =
        selection_->Key(*key, modifiers, topRow(), fullyVisibleRowCount(), viewport_.RowCount());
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
  // Left and Right scroll the columns sideways by one horizontal step of 20 px.
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                             ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
    event->accept();
    return;
  }
  const QString text = event->text();
  // A printable first character, with modifiers TypingStartsSearch allows, goes to the window to
  // start a search instead of to the base class.
  if (pelmora::TypingStartsSearch(!text.isEmpty() && text.at(0).isPrint(), modifiers)) {
    emit searchTyped(text);
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void RecordListView::contextMenuEvent(QContextMenuEvent* event) {
  // A mouse menu names the cell under the pointer, whose row may be negative below the rows; a
  // keyboard menu goes to the focused row.
  if (event->reason() == QContextMenuEvent::Mouse) {
    const QPoint position = event->pos();
    emit cellMenuRequested(rowAt(position.y()), columnAt(position.x()), event->globalPos());
  } else {
    emit focusMenuRequested(focusMenuPosition());
  }
  event->accept();
}

// The keyboard's menu opens below the focused row's start when the row is in view, else at the
// top of the list.
QPoint RecordListView::focusMenuPosition() const {
  const int64_t focus = selection_ != nullptr ? selection_->FocusRow() : -1;
  QPoint position(0, 0);
  if (focus >= 0) {
    const QRect row = visualRowRect(static_cast<uint32_t>(focus));
    if (viewport()->rect().intersects(row)) {
      // Example: with rows 18 px high and the focused row at y 36–53 unscrolled, the menu opens at
      // (18, 53) in viewport coordinates.
      position = QPoint(std::max(row.left(), 0) + rowHeight(), row.bottom());
    }
  }
  return viewport()->mapToGlobal(position);
}

void RecordListView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Repainting on a focus change redraws the selection in active or inactive colours and shows or
  // hides the focus mark.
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
  if (event->button() == Qt::LeftButton) {
    const pelmora::Modifiers modifiers = modifiersOf(event->modifiers());
    if (row < 0) {
      // A press below the last row goes to the controller as such; a press on a row also records
      // where a drag starts.
      afterSelectionChange(selection_->PressBelowRows(modifiers));
    } else {
      afterSelectionChange(selection_->Press(static_cast<uint32_t>(row), modifiers));
      lastDragPosition_ = position;
      emit focusChosenByHand();
    }
  } else if (event->button() == Qt::RightButton && row >= 0) {
    afterSelectionChange(selection_->RightClick(static_cast<uint32_t>(row)));
    emit focusChosenByHand();
  } else {
    // Other buttons, and a right click below the rows, go to the base class.
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  event->accept();
}

void RecordListView::dragTo(QPoint position) {
  // With no anchor row there is no selection to extend.
  if (selection_->AnchorRow() < 0) {
    return;
  }
  lastDragPosition_ = position;
  // The top row is read before DragTo so that a scroll caused by the drag is noticed and the bar
  // and paint follow.
  const uint32_t top = topRow();
  const pelmora::DragOutcome step = viewport_.DragTo(position.y());
  topRowMoved(top != topRow());
  // While the pointer is past an edge the viewport asks to keep scrolling, and the timer repeats
  // the drag at the last position every 50 ms so the list scrolls without the mouse moving.
  if (!step.keepScrolling) {
    autoScroll_.stop();
  } else if (!autoScroll_.isActive()) {
    autoScroll_.start(kAutoScrollIntervalMs, this);
  }
  // With no rows there is no row to drag the selection to.
  if (viewport_.RowCount() > 0) {
    afterSelectionChange(selection_->DragTo(step.row));
  }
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
    // Releasing the left button ends the drag, and the auto-scroll with it.
    selection_->Release();
    autoScroll_.stop();
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void RecordListView::timerEvent(QTimerEvent* event) {
  // Other timers' events go to the base class; the auto-scroll timer stops itself once the drag
  // has ended.
  if (event->timerId() != autoScroll_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
  } else if (selection_->Dragging()) {
    dragTo(lastDragPosition_);
  } else {
    autoScroll_.stop();
  }
}

void RecordListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  const QPoint position = event->position().toPoint();
  // Row and column may be negative when the double click is below the rows or past the last
  // column.
  emit cellDoubleClicked(rowAt(position.y()), columnAt(position.x()));
  event->accept();
}

void RecordListView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Horizontal wheel motion and Alt+wheel are left to the base class.
  if (delta.y() == 0 || event->modifiers().testFlag(Qt::AltModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // The viewport turns the wheel's angle delta, 120 per standard notch, and the system's lines per
  // notch into rows.
  topRowMoved(viewport_.Wheel(delta.y(), QApplication::wheelScrollLines()));
  event->accept();
}
