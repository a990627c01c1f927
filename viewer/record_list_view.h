#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <vector>

class QHeaderView;
class RecordListModel;

// A virtual list that paints only its visible rows, so it costs the same at any row count. The
// selection is a sorted list of row ranges, never a per-row structure.
class RecordListView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  struct RowRange {
    uint32_t first;
    uint32_t last;  // inclusive
  };

  explicit RecordListView(QWidget* parent = nullptr);
  ~RecordListView() override;

  // The model answers the cells; its item count is the row count. Changing the item count clears
  // the selection and the focus, as the list control does.
  void setModel(RecordListModel* model);
  RecordListModel* model() const { return model_; }
  QHeaderView* header() const { return header_; }

  // Selected rows after `row` in ascending order, -1 when there are no more; start with -1.
  int64_t nextSelectedRow(int64_t row) const;
  const std::vector<RowRange>& selectedRanges() const { return selection_; }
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
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  RecordListModel* model_ = nullptr;
  QHeaderView* header_ = nullptr;
  std::vector<RowRange> selection_;
  int64_t focusRow_ = -1;
  int64_t anchorRow_ = -1;
};
