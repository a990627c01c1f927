#pragma once

#include <QObject>
#include <QPoint>
#include <chrono>
#include <functional>
#include <memory>

#include "session/window_session.h"

class QMenu;
class QWidget;
class RecordListView;

// Shows a list cell's context menu as the session describes it and hands the chosen item back
// to the session, with a progress dialog while its search runs.
class CellMenuDriver : public QObject {
  Q_OBJECT

 public:
  using ApplyUpdate = std::function<void(const pelmora::WindowUpdate&)>;
  CellMenuDriver(pelmora::WindowSession& window, RecordListView* list, ApplyUpdate apply,
                 const std::chrono::milliseconds& progressDelay, QWidget* parent);

  // The menu of the session's description; each action's data is its item's index.
  static std::unique_ptr<QMenu> menuFor(const pelmora::CellMenu& description, QWidget* parent);

 private:
  void show(const pelmora::CellMenu& description, QPoint globalPosition);
  void choose(std::size_t item);

  pelmora::WindowSession& window_;
  QWidget* parent_;
  ApplyUpdate apply_;
  const std::chrono::milliseconds& progressDelay_;  // the window's, which tests may change
};
