/*
 * Builds the non-modal Top Values dialog: a field choice, a record-set choice, a table, a summary,
 * and Copy and Close buttons. Choosing in either combo box, or opening the dialog, runs recount(),
 * which asks the WindowSession to count values under a ProgressGate. It rebuilds the table when
 * the answer says the values changed, and always passes the answer to `apply_`. A double-click or
 * Enter on a row, with the Control state caught in eventFilter beforehand, goes to the session as
 * a command on that row. The bar column is drawn by a ShareBarDelegate that reads the session's
 * table.
 */
#include "viewer/top_values_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "session/window_texts.h"
#include "viewer/progress_gate.h"
#include "viewer/share_bar_delegate.h"

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The bar column's index, for attaching its delegate.
constexpr int kBar = static_cast<int>(pelmora::TopValueColumn::kBar);

}  // namespace

TopValuesDialog::TopValuesDialog(pelmora::WindowSession& window,
                                 std::function<void(const pelmora::WindowUpdate&)> apply,
                                 std::chrono::milliseconds progressDelay, QWidget* parent)
    : QDialog(parent), window_(window), apply_(std::move(apply)), progressDelay_(progressDelay) {
  setWindowTitle(Utf8(pelmora::kTopValuesTitle));
  // Non-modal, so the main window stays usable while the dialog is open.
  setModal(false);
  fieldBox_ = new QComboBox(this);
  fieldBox_->setObjectName(QStringLiteral("topValuesField"));
  // Items are added in kTopValueFields order, so a combo index is used directly as the field index
  // in recount().
  for (const pelmora::TopValueField& field : pelmora::kTopValueFields) {
    fieldBox_->addItem(Utf8(field.label));
  }
  recordsBox_ = new QComboBox(this);
  recordsBox_->setObjectName(QStringLiteral("topValuesRecords"));
  // Items follow kTopValueRecordLabels order, so recount() casts the index straight to
  // TopValueRecords.
  for (const std::string_view label : pelmora::kTopValueRecordLabels) {
    recordsBox_->addItem(Utf8(label));
  }
  table_ = new QTableWidget(0, static_cast<int>(pelmora::kTopValueColumns.size()), this);
  table_->setObjectName(QStringLiteral("topValuesTable"));
  QStringList headings;
  for (const std::string_view heading : pelmora::kTopValueColumns) {
    headings << Utf8(heading);
  }
  table_->setHorizontalHeaderLabels(headings);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  // The table owns the delegate. The delegate holds a reference to the session's table, so each
  // repaint reads the current values.
  table_->setItemDelegateForColumn(kBar, new ShareBarDelegate(window_.TopValues(), table_));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("topValuesSummary"));
  auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
  copy->setObjectName(QStringLiteral("topValuesCopy"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);

  auto* choices = new QHBoxLayout;
  choices->addWidget(fieldBox_, 1);
  choices->addWidget(recordsBox_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(summary_, 1);
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(520, 420);

  // `activated` fires only on a user choice, not on setCurrentIndex, so openBeside's reset does
  // not count twice.
  connect(fieldBox_, &QComboBox::activated, this, [this] { recount(); });
  connect(recordsBox_, &QComboBox::activated, this, [this] { recount(); });
  // The viewport gets resizes and double-clicks; the table itself gets key presses.
  table_->viewport()->installEventFilter(this);
  table_->installEventFilter(this);
  connect(table_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int /*column*/) { onRowDoubleClicked(row); });
  connect(copy, &QPushButton::clicked, this, &TopValuesDialog::copyTable);
  // Close only hides the dialog, which keeps placed_ and the table contents for the next opening.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void TopValuesDialog::openBeside() {
  // The record choice is reset to the session's default each time the dialog opens.
  recordsBox_->setCurrentIndex(static_cast<int>(window_.DefaultTopValueRecords()));
  if (!placed_ && parentWidget() != nullptr) {
    // Beside the window, not over the list it works on; where the screen ends, at its edge.
    placed_ = true;
    const QRect owner = parentWidget()->frameGeometry();
    QPoint place = owner.topRight() + QPoint(1, 0);
    if (const QScreen* screen = parentWidget()->screen(); screen != nullptr) {
      const QRect room = screen->availableGeometry();
      // The dialog is clamped so that it fits on the screen. For example, an owner whose right
      // edge is 1000 gives x = 1001. On a screen whose right edge is 1279, a dialog 520 wide is
      // moved left to 1279 − 520 = 759. The left edge of the available area then wins over the
      // right.
      place.setX(std::min(place.x(), room.right() - width()));
      place.setX(std::max(place.x(), room.left()));
    }
    move(place);
  }
  show();
  raise();
  // Each opening recounts with the current choices.
  recount();
}

void TopValuesDialog::recount() {
  // While the session is busy, nothing is counted and nothing is applied.
  if (window_.Busy()) {
    return;
  }
  const auto records = static_cast<pelmora::TopValueRecords>(recordsBox_->currentIndex());
  // The gate's total is the log's record count. The callback hands each done count to the gate and
  // returns the gate's answer to the counting.
  ProgressGate progress(parentWidget() != nullptr ? parentWidget() : this,
                        Utf8(pelmora::ProgressLabel(pelmora::LongCommand::kCountValues)),
                        window_.Session().Logs().RecordCount(), progressDelay_);
  const pelmora::WindowUpdate update =
      window_.CountTopValues(static_cast<std::size_t>(fieldBox_->currentIndex()), records,
                             [&progress](uint64_t done) { return progress.update(done); });
  // The table is rebuilt only when the values changed; the update is applied in either case.
  if (update.topValuesChanged) {
    showTable();
  }
  apply_(update);
}

void TopValuesDialog::showTable() {
  const pelmora::TopValuesTable& values = window_.TopValues();
  // setRowCount drops or adds rows to match. setItem then replaces each cell, and the table owns
  // the new items.
  table_->setRowCount(static_cast<int>(values.Rows().size()));
  for (std::size_t row = 0; row < values.Rows().size(); ++row) {
    for (std::size_t column = 0; column < pelmora::kTopValueColumnCount; ++column) {
      const auto which = static_cast<pelmora::TopValueColumn>(column);
      auto* cell = new QTableWidgetItem(Utf8(values.CellText(row, which)));
      cell->setTextAlignment(
          (pelmora::TopValueColumnRightAligned(which) ? Qt::AlignRight : Qt::AlignLeft) |
          Qt::AlignVCenter);
      table_->setItem(static_cast<int>(row), static_cast<int>(column), cell);
    }
  }
  summary_->setText(Utf8(values.Summary()));
}

void TopValuesDialog::onRowDoubleClicked(int row) {
  // currentRow() gives −1 when no row is current, so an Enter with nothing chosen does nothing.
  if (row < 0 || window_.Busy()) {
    return;
  }
  ProgressGate progress(parentWidget() != nullptr ? parentWidget() : this,
                        Utf8(pelmora::ProgressLabel(
                            pelmora::WindowSession::TopValueDoubleClickCommand(controlHeld_))),
                        window_.Session().Logs().RecordCount(), progressDelay_);
  apply_(
      window_.TopValueDoubleClicked(static_cast<std::size_t>(row), controlHeld_,
                                    [&progress](uint64_t done) { return progress.update(done); }));
}

bool TopValuesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::Resize) {
    // Column widths are recomputed from the viewport width on every resize, so the columns follow
    // the dialog's size.
    const auto widths = pelmora::TopValueColumnWidths(table_->viewport()->width());
    for (std::size_t column = 0; column < widths.size(); ++column) {
      table_->horizontalHeader()->resizeSection(static_cast<int>(column), widths[column]);
    }
  }
  if (watched == table_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // The table's signal that follows carries no modifiers.
    controlHeld_ = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
  }
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    // Enter on a value does what a double-click does; taken here, before the dialog would let
    // it press Close.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      controlHeld_ = key->modifiers().testFlag(Qt::ControlModifier);
      onRowDoubleClicked(table_->currentRow());
      // Returning true consumes the key, so the dialog never sees it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TopValuesDialog::copyTable() {
  // The table goes to the clipboard as CSV text; nothing is copied when there is no clipboard.
  const std::string csv = window_.TopValues().CsvText();
  if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr) {
    clipboard->setText(Utf8(csv));
  }
}
