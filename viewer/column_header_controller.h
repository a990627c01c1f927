#pragma once

#include <QObject>
#include <QTimer>
#include <array>

#include "session/column_layout.h"

class QPoint;
class RecordListView;

// What the user does with the record list's column header: widths and hidden columns come from
// the settings store when the list is made and go back to it as they change; a double-click on a
// divider fits the column to the rows in view; the header's context menu hides and shows columns.
class ColumnHeaderController : public QObject {
  Q_OBJECT

 public:
  explicit ColumnHeaderController(RecordListView* list);
  ~ColumnHeaderController() override;

  // Fits the column to its heading and the texts of the rows in view, as a double-click on its
  // right divider does.
  void fitColumn(int column);
  void setColumnHidden(int column, bool hidden);
  const pelmora::ColumnLayout& layout() const { return layout_; }

 private:
  void showMenu(const QPoint& position);
  void sectionResized(int column, int oldSize, int newSize);
  void storePendingWidths();

  RecordListView* list_;
  pelmora::ColumnLayout layout_;
  std::array<bool, pelmora::kListColumnCount> widthPending_{};
  QTimer storeTimer_;  // a drag resizes many times; store once it rests
  bool applying_ = false;
};
