#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <vector>

#include "session/flag_marks.h"
#include "session/list_viewport.h"
#include "session/selection_controller.h"

class QHeaderView;
class ColumnHeaderController;

namespace pelmora {
class RecordRows;
}

// A virtual list that paints only its visible rows, straight from the session's row source, so
// it costs the same at any row count. Which rows are in view and how they scroll is the session's
// ListViewport, the selection rules its SelectionController, the columns its ColumnChooser; the
// view turns mouse and keys into their calls, paints and scrolls.
class RecordListView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using RowRange = pelmora::RowRange;

  explicit RecordListView(QWidget* parent = nullptr);
  ~RecordListView() override;

  // Where the cells come from (the window's session keeps it current and outlives the view).
  void setRows(const pelmora::RecordRows* rows);
  const pelmora::RecordRows* rows() const { return rows_; }
  // The row source's row count or order changed: the scroll range follows, every row repaints.
  void rowsChanged();
  // Selects through a controller that someone else owns and keeps (the window's session), which
  // outlives the view; until then the view selects through a controller of its own.
  void setSelectionController(pelmora::SelectionController* controller);
  const pelmora::SelectionController& selectionController() const { return *selection_; }
  // The selection changed outside the view: repaint it and tell the listeners.
  void selectionReplaced();
  QHeaderView* header() const { return header_; }
  ColumnHeaderController* columns() const { return columns_; }
  // Where the vertical scroll bar marks flagged records (see FlagMarkScrollBar).
  void setFlagMarkSource(std::function<std::vector<pelmora::MarkRun>(int trackPixels)> source);

  // Selected rows after `row` in ascending order, -1 when there are no more; start with -1.
  int64_t nextSelectedRow(int64_t row) const;
  const std::vector<RowRange>& selectedRanges() const { return selection_->Selection().Ranges(); }
  uint64_t selectedRowCount() const;
  // Selects the row and gives it the focus (the other selected rows stay selected).
  void selectAndFocusRow(uint32_t row);
  void deselectAll();
  int64_t focusRow() const { return selection_->FocusRow(); }

  // Brings the row into view as the session's answer says (a few rows of context, or at the top).
  void showRow(uint32_t row, pelmora::ShowRowAs how);
  // Scrolls as little as puts the row fully in view, as the keys do.
  void ensureRowVisible(uint32_t row);
  void repaintRows();

  // Row and column under a viewport point, -1 each where there is none.
  int64_t rowAt(int y) const { return viewport_.RowAt(y); }
  int columnAt(int x) const;
  int rowHeight() const { return viewport_.RowHeight(); }
  uint32_t topRow() const { return viewport_.TopRow(); }
  void setTopRow(int64_t row);
  uint32_t fullyVisibleRowCount() const { return viewport_.FullyVisibleRows(); }
  // Where a row lies in viewport coordinates (it may lie outside the viewport).
  QRect visualRowRect(uint32_t row) const;

 signals:
  // A double-click on a cell, with -1 for a row or column outside any cell.
  void cellDoubleClicked(int64_t row, int column);
  // A right-click on a cell (row -1 below the rows), or the Menu key or Shift+F10 on the focused
  // row; the position is where the menu goes, in screen coordinates.
  void cellMenuRequested(int64_t row, int column, QPoint globalPosition);
  void focusMenuRequested(QPoint globalPosition);
  void selectionChanged();
  // The user moved the focus with the mouse or the keys (not a program's selection).
  void focusChosenByHand();
  // A printable character typed in the list: it starts a search text rather than a jump.
  void searchTyped(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A row's note as its tooltip.
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QPoint focusMenuPosition() const;
  void updateGeometries();
  void updateScrollBars();
  void verticalActionTriggered(int action);
  // After the viewport moved its top row: the bar follows and the rows repaint.
  void topRowMoved(bool moved);
  void dragTo(QPoint position);
  void afterSelectionChange(bool changed);

  const pelmora::RecordRows* rows_ = nullptr;
  QHeaderView* header_ = nullptr;
  ColumnHeaderController* columns_ = nullptr;
  pelmora::SelectionController ownSelection_;
  pelmora::SelectionController* selection_ = &ownSelection_;
  pelmora::ListViewport viewport_;

  QPoint lastDragPosition_;
  QBasicTimer autoScroll_;
};
