#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <vector>

#include "session/flag_marks.h"
#include "session/list_key.h"
#include "session/scroll_mapping.h"
#include "session/selection_controller.h"

class QHeaderView;
class QStandardItemModel;
class RecordListModel;

// A virtual list that paints only its visible rows, so it costs the same at any row count. Its
// selection rules live in a SelectionController (a sorted list of row ranges, never a per-row
// structure); the view turns mouse and keys into its calls, paints and scrolls.
class RecordListView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using RowRange = pelmora::RowRange;

  explicit RecordListView(QWidget* parent = nullptr);
  ~RecordListView() override;

  // The model answers the cells; its item count is the row count. Changing the item count clears
  // the selection and the focus, as the list control does; rows the model rearranges keep the
  // selection its owner worked out.
  void setModel(RecordListModel* model);
  // Selects through a controller that someone else owns and keeps (the window's session), which
  // outlives the view; until then the view selects through a controller of its own.
  void setSelectionController(pelmora::SelectionController* controller);
  const pelmora::SelectionController& selectionController() const { return *selection_; }
  // The selection changed outside the view: repaint it and tell the listeners.
  void selectionReplaced();
  RecordListModel* model() const { return model_; }
  QHeaderView* header() const { return header_; }
  // Where the vertical scroll bar marks flagged records (see FlagMarkScrollBar).
  void setFlagMarkSource(std::function<std::vector<pelmora::MarkRun>(int trackPixels)> source);

  // Selected rows after `row` in ascending order, -1 when there are no more; start with -1.
  int64_t nextSelectedRow(int64_t row) const;
  const std::vector<RowRange>& selectedRanges() const { return selection_->Selection().Ranges(); }
  uint64_t selectedRowCount() const;
  bool isRowSelected(uint32_t row) const;

  void deselectAll();
  // Selects the row and gives it the focus (the other selected rows stay selected).
  void selectAndFocusRow(uint32_t row);
  int64_t focusRow() const { return selection_->FocusRow(); }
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
  // Scrolls so that the row is first at the top, or as near as the rows after it allow.
  void setTopRow(int64_t row);
  // Rows that fit the viewport entirely (at least 1).
  uint32_t fullyVisibleRowCount() const;
  // Where a row lies in viewport coordinates (it may lie outside the viewport).
  QRect visualRowRect(uint32_t row) const;

 signals:
  // A double-click on a cell, with -1 for a row or column outside any cell.
  void cellDoubleClicked(int64_t row, int column);
  void selectionChanged();
  // The user moved the focus with the mouse or the keys (not a program's selection).
  void focusChosenByHand();
  // A printable character typed in the list: it starts a search text rather than a jump.
  void searchTyped(const QString& text);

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
  void verticalActionTriggered(int action);

  void rowsRearranged();
  void dragTo(QPoint position);
  void afterSelectionChange(bool changed);

  RecordListModel* model_ = nullptr;
  QHeaderView* header_ = nullptr;
  QStandardItemModel* headerModel_ = nullptr;
  pelmora::SelectionController ownSelection_;
  pelmora::SelectionController* selection_ = &ownSelection_;

  uint32_t topRow_ = 0;
  int rowHeight_ = 18;
  pelmora::ScrollMapping scroll_;
  int wheelRemainder_ = 0;

  QPoint lastDragPosition_;
  QBasicTimer autoScroll_;
};
