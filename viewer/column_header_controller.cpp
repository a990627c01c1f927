/*
 * Keeps the list's header sections in step with a column chooser that holds which columns are
 * hidden and how wide they are, measuring text with the list's font. Changes come from the
 * header's context menu, from a double-click on a section handle that fits the column to the rows
 * in view, and from user resizes. Each chooser change that reports true is pushed to the header by
 * apply(). Resized widths are stored after a short quiet spell, and any still pending are stored
 * when the controller is destroyed.
 */
#include "viewer/column_header_controller.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>

#include "session/list_columns.h"
#include "viewer/record_list_view.h"

namespace {

// Each resize restarts the single-shot timer, so a drag stores once, 400 ms after its last change.
constexpr int kStoreDelayMs = 400;

}  // namespace

ColumnHeaderController::ColumnHeaderController(RecordListView* list)
    : QObject(list), list_(list), chooser_([list](std::string_view text) {
        return list->fontMetrics().horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
      }) {
  QHeaderView* header = list_->header();
  apply();
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this,
          &ColumnHeaderController::showMenu);
  connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
          &ColumnHeaderController::fitColumn);
  connect(header, &QHeaderView::sectionResized, this, &ColumnHeaderController::sectionResized);
  storeTimer_.setSingleShot(true);
  storeTimer_.setInterval(kStoreDelayMs);
  connect(&storeTimer_, &QTimer::timeout, this, [this] { chooser_.StorePending(); });
}

ColumnHeaderController::~ColumnHeaderController() {
  chooser_.StorePending();  // a width changed just before the window closed
}

void ColumnHeaderController::apply() {
  // While set, sectionResized ignores the resizes that apply() makes itself, so that they are not
  // taken for user changes.
  applying_ = true;
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    const auto index = static_cast<std::size_t>(column);
    list_->header()->setSectionHidden(column, chooser_.Hidden(column));
    // Hidden sections keep whatever size the header had; only shown ones take the layout's width.
    if (!chooser_.Hidden(column)) {
      list_->header()->resizeSection(column, layout().widths[index]);
    }
  }
  applying_ = false;
  list_->viewport()->update();
}

void ColumnHeaderController::fitColumn(int column) {
  if (list_->rows() == nullptr || !pelmora::IsListColumn(column)) {
    return;
  }
  const QString heading = QString::fromLatin1(pelmora::kListColumns[column].heading);
  // One row past the fully visible ones, so that a partly shown last row counts: top row 100 with
  // 30 full rows gives 131. It is summed in 64 bits and clamped to 32 bits below.
  const uint64_t end = uint64_t{list_->topRow()} + list_->fullyVisibleRowCount() + 1;
  if (chooser_.Fit(column, list_->header()->fontMetrics().horizontalAdvance(heading),
                   *list_->rows(), list_->topRow(),
                   static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX)))) {
    apply();
  }
}

void ColumnHeaderController::setColumnShown(int column, bool shown) {
  if (chooser_.SetShown(column, shown)) {
    apply();
  }
}

void ColumnHeaderController::setSeveralLogs(bool several) {
  if (chooser_.SetSeveralLogs(several)) {
    apply();
  }
}

void ColumnHeaderController::showMenu(const QPoint& position) {
  // Rebuilt from the chooser on every opening, so the check marks show the current state; toggling
  // an entry goes through setColumnShown.
  QMenu menu;
  const auto entries = chooser_.MenuEntries();
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    const pelmora::ColumnMenuEntry& entry = entries[static_cast<std::size_t>(column)];
    QAction* action = menu.addAction(QString::fromLatin1(entry.name));
    action->setCheckable(true);
    action->setChecked(entry.shown);
    action->setEnabled(entry.enabled);
    connect(action, &QAction::toggled, this,
            [this, column](bool shown) { setColumnShown(column, shown); });
  }
  menu.exec(list_->header()->mapToGlobal(position));
}

void ColumnHeaderController::sectionResized(int column, int /*oldSize*/, int newSize) {
  // Only user resizes reach the chooser, and the store waits for the timer.
  if (!applying_ && chooser_.Resized(column, newSize)) {
    storeTimer_.start();
  }
}
