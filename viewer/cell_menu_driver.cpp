/*
 * Turns the session's description of a context menu into a QMenu, runs it at the requested screen
 * position and hands the chosen item's index back to the session. Both a right-click on a cell and
 * a menu request for the focused cell end in show(). The session's reply to a choice goes to the
 * apply callback, with a progress gate open while it runs.
 */
#include "viewer/cell_menu_driver.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <utility>

#include "session/window_texts.h"
#include "viewer/progress_gate.h"
#include "viewer/record_list_view.h"

CellMenuDriver::CellMenuDriver(pelmora::WindowSession& window, RecordListView* list,
                               ApplyUpdate apply, const std::chrono::milliseconds& progressDelay,
                               QWidget* parent)
    : QObject(parent),
      window_(window),
      parent_(parent),
      apply_(std::move(apply)),
      progressDelay_(progressDelay) {
  connect(list, &RecordListView::cellMenuRequested, this,
          [this](int64_t row, int column, QPoint globalPosition) {
            show(window_.ContextMenu(row, column), globalPosition);
          });
  connect(list, &RecordListView::focusMenuRequested, this,
          [this](QPoint globalPosition) { show(window_.ContextMenuForFocus(), globalPosition); });
}

std::unique_ptr<QMenu> CellMenuDriver::menuFor(const pelmora::CellMenu& description,
                                               QWidget* parent) {
  auto menu = std::make_unique<QMenu>(parent);
  const auto& items = description.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].separatorBefore) {
      menu->addSeparator();
    }
    QAction* action = menu->addAction(QString::fromStdString(items[i].label));
    action->setEnabled(items[i].enabled);
    // The index is stored in the action so that the choice maps back to the session's item without
    // keeping the actions; separators take no index, so i stays equal to the item's position.
    action->setData(static_cast<qulonglong>(i));
  }
  return menu;
}

void CellMenuDriver::show(const pelmora::CellMenu& description, QPoint globalPosition) {
  // No menu appears while the session is busy with another command or when the description has no
  // items.
  if (description.Empty() || window_.Busy()) {
    return;
  }
  const std::unique_ptr<QMenu> menu = menuFor(description, parent_);
  // exec blocks in its own event loop until the menu closes; a null result means the menu was
  // dismissed without a choice.
  const QAction* chosen = menu->exec(globalPosition);
  if (chosen != nullptr) {
    choose(static_cast<std::size_t>(chosen->data().toULongLong()));
  }
}

void CellMenuDriver::choose(std::size_t item) {
  // The gate gets the total record count so that the record counts the session reports can be
  // shown against it; the gate's answer to each report is passed back to the session.
  ProgressGate progress(parent_,
                        QString::fromLatin1(pelmora::ProgressLabel(pelmora::LongCommand::kFlag)),
                        window_.Session().Logs().RecordCount(), progressDelay_);
  apply_(window_.ContextMenuChosen(
      item, [&progress](uint64_t records) { return progress.update(records); }));
}
