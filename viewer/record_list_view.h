#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "viewer/row_selection.h"
#include "viewer/scroll_mapping.h"

class QHeaderView;
class QStandardItemModel;
class RecordListModel;

// A virtual list that paints only its visible rows, so it costs the same at any row count. The
// selection is a sorted list of row ranges, never a per-row structure.
class RecordListView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using RowRange = ::RowRange;

  explicit RecordListView(QWidget* parent = nullptr);
  ~RecordListView() override;

  // The model answers the cells; its item count is the row count. Changing the item count clears
  // the selection and the focus, as the list control does.
  void setModel(RecordListModel* model);
  RecordListModel* model() const { return model_; }
  QHeaderView* header() const { return header_; }

  // Selected rows after `row` in ascending order, -1 when there are no more; start with -1.
  int64_t nextSelectedRow(int64_t row) const;
  const std::vector<RowRange>& selectedRanges() const { return selection_.ranges(); }
  uint64_t selectedRowCount() const;
  bool isRowSelected(uint32_t row) const;

  void deselectAll();
  // Selects the row and gives it the focus (the other selected rows stay selected).
  void selectAndFocusRow(uint32_t row);
  int64_t focusRow() const { return focusRow_; }
  // Scrolls so that the row is fully visible.
  void ensureRowVisible(uint32_t row);
  // Asks for every visible cell again (after flags changed).
  void repaintRows();

  // Row and column under a viewport point, -1 each where there is none.
  int64_t rowAt(int y) const;
  int columnAt(int x) const;
  int rowHeight() const;

  // First row shown at the top of the viewport.
  uint32_t topRow() const { return topRow_; }
  // Rows that fit the viewport entirely (at least 1).
  uint32_t fullyVisibleRowCount() const;
  // Where a row lies in viewport coordinates (it may lie outside the viewport).
  QRect visualRowRect(uint32_t row) const;

 signals:
  // A double-click on a cell, with -1 for a row or column outside any cell.
  void cellDoubleClicked(int64_t row, int column);
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  uint32_t itemCount() const;
  void itemCountChanged();
  void updateRowHeight();
  void updateGeometries();
  void updateScrollBars();
  void setTopRow(int64_t row);
  void verticalActionTriggered(int action);

  // Keyboard and mouse selection, as a desktop list view does them.
  void moveFocusTo(uint32_t row, Qt::KeyboardModifiers modifiers);
  void clickRow(uint32_t row, Qt::KeyboardModifiers modifiers);
  void dragTo(QPoint position);
  void selectOnly(uint32_t row);
  void selectAll();
  void afterSelectionChange(bool changed);

  RecordListModel* model_ = nullptr;
  QHeaderView* header_ = nullptr;
  QStandardItemModel* headerModel_ = nullptr;
  RowSelection selection_;
  int64_t focusRow_ = -1;
  int64_t anchorRow_ = -1;

  uint32_t topRow_ = 0;
  int rowHeight_ = 18;
  ScrollMapping scroll_;
  int wheelRemainder_ = 0;

  // A press with the left button starts a drag that extends the range from the anchor.
  bool dragging_ = false;
  std::vector<RowRange> selectionBeforeDrag_;
  QPoint lastDragPosition_;
  QBasicTimer autoScroll_;
};
