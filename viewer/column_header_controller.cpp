#include "viewer/column_header_controller.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <vector>

#include "viewer/record_list_model.h"
#include "viewer/record_list_view.h"

namespace {

// Room between a cell's edge and its text, as the row painter leaves it, on both sides.
constexpr int kCellPadding = 6;
constexpr int kStoreDelayMs = 400;

QString MenuName(int column) {
  return column == 0 ? QStringLiteral("Flag") : RecordListModel::columnHeading(column);
}

}  // namespace

ColumnHeaderController::ColumnHeaderController(RecordListView* list) : QObject(list), list_(list) {
  QHeaderView* header = list_->header();
  const QFontMetrics metrics = list_->fontMetrics();
  const int widestAddress =
      metrics.horizontalAdvance(QStringLiteral("255.255.255.255")) + 2 * kCellPadding + 2;
  layout_ = pelmora::ReadColumnLayout(widestAddress);
  applying_ = true;
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    header->resizeSection(column, layout_.widths[column]);
    header->setSectionHidden(column, layout_.hidden[column]);
  }
  applying_ = false;

  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this,
          &ColumnHeaderController::showMenu);
  connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
          &ColumnHeaderController::fitColumn);
  connect(header, &QHeaderView::sectionResized, this, &ColumnHeaderController::sectionResized);
  storeTimer_.setSingleShot(true);
  storeTimer_.setInterval(kStoreDelayMs);
  connect(&storeTimer_, &QTimer::timeout, this, &ColumnHeaderController::storePendingWidths);
}

ColumnHeaderController::~ColumnHeaderController() {
  storePendingWidths();  // a width changed just before the window closed
}

void ColumnHeaderController::fitColumn(int column) {
  if (!pelmora::IsListColumn(column) || list_->model() == nullptr) {
    return;
  }
  const QFontMetrics metrics = list_->fontMetrics();
  std::vector<int32_t> widths;
  const QFontMetrics headerMetrics = list_->header()->fontMetrics();
  widths.push_back(headerMetrics.horizontalAdvance(RecordListModel::columnHeading(column)) +
                   2 * kCellPadding + 8);  // room for the header's own margins
  if (column == 0) {
    widths.push_back(RecordListModel::columnWidth(0));
  } else {
    const uint32_t rows = list_->model()->itemCount();
    const uint32_t first = list_->topRow();
    const uint32_t end =
        std::min<uint64_t>(rows, uint64_t{first} + list_->fullyVisibleRowCount() + 1);
    for (uint32_t row = first; row < end; ++row) {
      widths.push_back(metrics.horizontalAdvance(list_->model()->cellText(row, column)) +
                       2 * kCellPadding + 1);
    }
  }
  list_->header()->resizeSection(column, pelmora::FittedColumnWidth(widths));
}

void ColumnHeaderController::setColumnHidden(int column, bool hidden) {
  if (!pelmora::IsListColumn(column) || (hidden && !pelmora::CanHideColumn(layout_, column)) ||
      layout_.hidden[column] == hidden) {
    return;
  }
  layout_.hidden[column] = hidden;
  applying_ = true;
  list_->header()->setSectionHidden(column, hidden);
  if (!hidden) {
    list_->header()->resizeSection(column, layout_.widths[column]);
  }
  applying_ = false;
  pelmora::StoreColumnHidden(column, hidden);
  list_->viewport()->update();
}

void ColumnHeaderController::showMenu(const QPoint& position) {
  QMenu menu;
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    QAction* action = menu.addAction(MenuName(column));
    action->setCheckable(true);
    action->setChecked(!layout_.hidden[column]);
    action->setEnabled(layout_.hidden[column] || pelmora::CanHideColumn(layout_, column));
    connect(action, &QAction::toggled, this,
            [this, column](bool shown) { setColumnHidden(column, !shown); });
  }
  menu.exec(list_->header()->mapToGlobal(position));
}

void ColumnHeaderController::sectionResized(int column, int /*oldSize*/, int newSize) {
  // Hiding a column resizes it to 0; that is no width of the user's.
  if (applying_ || !pelmora::IsListColumn(column) || newSize <= 0 ||
      list_->header()->isSectionHidden(column)) {
    return;
  }
  layout_.widths[column] = newSize;
  widthPending_[column] = true;
  storeTimer_.start();
}

void ColumnHeaderController::storePendingWidths() {
  for (int column = 0; column < pelmora::kListColumnCount; ++column) {
    if (widthPending_[column]) {
      widthPending_[column] = false;
      pelmora::StoreColumnWidth(column, layout_.widths[column]);
    }
  }
}
