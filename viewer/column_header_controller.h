#pragma once

#include <QObject>
#include <QTimer>

#include "session/column_chooser.h"

class QPoint;
class RecordListView;

// The Qt face of the session's ColumnChooser for the record list's header: it applies the
// chooser's widths and hidden columns to the header, passes the user's drags (stored once they
// rest), divider double-clicks (fit) and the header menu's choices back to it.
class ColumnHeaderController : public QObject {
  Q_OBJECT

 public:
  explicit ColumnHeaderController(RecordListView* list);
  ~ColumnHeaderController() override;

  // Fits the column to its heading and the rows in view, as a double-click on its divider does.
  void fitColumn(int column);
  void setColumnShown(int column, bool shown);
  // The list shows several logs now, or not: the Log column comes or goes.
  void setSeveralLogs(bool several);
  const pelmora::ColumnLayout& layout() const { return chooser_.Layout(); }

 private:
  void apply();
  void showMenu(const QPoint& position);
  void sectionResized(int column, int oldSize, int newSize);

  RecordListView* list_;
  pelmora::ColumnChooser chooser_;
  QTimer storeTimer_;  // a drag resizes many times; store once it rests
  bool applying_ = false;
};
