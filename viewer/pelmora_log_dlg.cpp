#include "viewer/pelmora_log_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

#include "logmodel/flag_search.h"
#include "session/copy_feedback.h"
#include "session/number_text.h"
#include "session/recent_file_entries.h"
#include "session/saved_placement.h"
#include "session/session_commands.h"
#include "session/shown_flag_marks.h"
#include "session/status_text.h"
#include "session/suggested_export_choice.h"
#include "viewer/app_icon.h"
#include "viewer/column_header_controller.h"
#include "viewer/control_ids.h"
#include "viewer/export_dialog.h"
#include "viewer/go_to_dialog.h"
#include "viewer/help_launcher.h"
#include "viewer/live_log_driver.h"
#include "viewer/placement_keeper.h"
#include "viewer/progress_gate.h"
#include "viewer/record_list_model.h"
#include "viewer/record_list_view.h"
#include "viewer/status_bar_panel.h"

namespace {

// The window's design, in dialog units.
constexpr QSize kClientSizeDu(606, 314);
constexpr QRect kListDu(7, 45, 592, 262);
constexpr QRect kFlagLabelDu(7, 7, 30, 14);
constexpr QRect kFieldComboDu(43, 7, 66, 14);
constexpr QRect kContainingLabelDu(113, 7, 42, 14);
constexpr QRect kContainingEditDu(158, 7, 180, 14);
constexpr QRect kFlagButtonDu(343, 7, 50, 14);
constexpr QRect kFlaggedOnlyDu(158, 25, 97, 10);
constexpr QRect kFirstFlaggedDu(272, 23, 20, 14);
constexpr QRect kPreviousFlaggedDu(294, 23, 20, 14);
constexpr QRect kNextFlaggedDu(316, 23, 20, 14);
constexpr QRect kLastFlaggedDu(339, 23, 20, 14);
constexpr QRect kClearFlagsDu(399, 7, 50, 14);

// Beyond this the clipboard text (and the copies the desktop makes of it) would strain memory.
constexpr uint64_t kDefaultCopyLimit = uint64_t{512} << 20;

// Menu text shows a single '&' as a mnemonic marker; file names mean it literally.
QString MenuLabel(const std::string& label) {
  QString text = QString::fromLocal8Bit(label);
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString local8Bit(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CPelmoraLogDlg::CPelmoraLogDlg(std::string startPath, QWidget* parent)
    : QDialog(parent),
      startPath_(std::move(startPath)),
      units_(font()),
      copyLimit_(kDefaultCopyLimit) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(local8Bit(session_.Title()));
  buildMenus();
  status_ = new StatusBarPanel(this);
  client_ = new QWidget(this);
  // A log dropped on the window from the file manager opens.
  setAcceptDrops(true);
  resize(units_.toPixels(kClientSizeDu) +
         QSize(0, menuBar_->sizeHint().height() + status_->sizeHint().height()));
}

CPelmoraLogDlg::~CPelmoraLogDlg() = default;

void CPelmoraLogDlg::setVisible(bool visible) {
  if (visible && !initialised_) {
    initDialog();
  }
  QDialog::setVisible(visible);
}

void CPelmoraLogDlg::initDialog() {
  if (initialised_) {
    return;
  }
  RestoreWindowPlacement();
  RebuildRecentMenu();
  createControls();
  initialised_ = true;
  layoutFrame();
  stretchList();
  const QIcon icon = ApplicationIcon();
  setWindowIcon(icon);
  // The list brings its own flag images, full-row selection and columns.
  fillFieldCombo();
  if (!startPath_.empty()) {
    OpenLogFile(startPath_);
  }
  list_->setFocus();
}

// Adds a menu command with its id and, when given, its key; the key works wherever the focus is
// in the window.
static QAction* AddCommand(QMenu* menu, const QString& text, int commandId,
                           const QKeySequence& key = {}) {
  QAction* action = menu->addAction(text);
  action->setProperty(kCommandIdProperty, commandId);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  return action;
}

void CPelmoraLogDlg::buildMenus() {
  menuBar_ = new QMenuBar(this);

  fileMenu_ = menuBar_->addMenu(QStringLiteral("&File"));
  connect(AddCommand(fileMenu_, QStringLiteral("&Open ..."), command_id::kFileOpen,
                     QKeySequence(Qt::CTRL | Qt::Key_O)),
          &QAction::triggered, this, &CPelmoraLogDlg::onFileOpen);
  connect(AddCommand(fileMenu_, QStringLiteral("&Export..."), command_id::kFileExport,
                     QKeySequence(Qt::CTRL | Qt::Key_E)),
          &QAction::triggered, this, &CPelmoraLogDlg::onExport);
  recentSeparator_ = fileMenu_->addSeparator();
  exitSeparator_ = fileMenu_->addSeparator();
  QAction* exit = AddCommand(fileMenu_, QStringLiteral("E&xit"), command_id::kExit);
  // Shown in the menu; the window manager (or the shortcut below) delivers the key.
  exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  exit->setShortcutContext(Qt::WidgetShortcut);
  connect(exit, &QAction::triggered, this, &CPelmoraLogDlg::onExit);
  // Another running copy may have changed the list since the last look.
  connect(fileMenu_, &QMenu::aboutToShow, this, &CPelmoraLogDlg::RebuildRecentMenu);

  QMenu* editMenu = menuBar_->addMenu(QStringLiteral("&Edit"));
  connect(AddCommand(editMenu, QStringLiteral("&Copy"), command_id::kEditCopy,
                     QKeySequence(Qt::CTRL | Qt::Key_C)),
          &QAction::triggered, this, &CPelmoraLogDlg::onCopy);
  connect(AddCommand(editMenu, QStringLiteral("Select &All"), command_id::kEditSelectAll,
                     QKeySequence(Qt::CTRL | Qt::Key_A)),
          &QAction::triggered, this, &CPelmoraLogDlg::onSelectAll);
  editMenu->addSeparator();
  connect(AddCommand(editMenu, QStringLiteral("&Find"), command_id::kEditFind,
                     QKeySequence(Qt::CTRL | Qt::Key_F)),
          &QAction::triggered, this, &CPelmoraLogDlg::onFind);
  connect(AddCommand(editMenu, QStringLiteral("&Go To..."), command_id::kGoTo,
                     QKeySequence(Qt::CTRL | Qt::Key_G)),
          &QAction::triggered, this, &CPelmoraLogDlg::onGoTo);
  editMenu->addSeparator();
  connect(AddCommand(editMenu, QStringLiteral("&Next Flagged"), command_id::kNextFlaggedAfterFocus,
                     QKeySequence(Qt::Key_F3)),
          &QAction::triggered, this, &CPelmoraLogDlg::onNextFlaggedAfterFocus);
  connect(AddCommand(editMenu, QStringLiteral("&Previous Flagged"),
                     command_id::kPreviousFlaggedBeforeFocus, QKeySequence(Qt::SHIFT | Qt::Key_F3)),
          &QAction::triggered, this, &CPelmoraLogDlg::onPreviousFlaggedBeforeFocus);

  // A log the server is writing: keep the last record in view, or load the file again.
  QMenu* viewMenu = menuBar_->addMenu(QStringLiteral("&View"));
  followAction_ = AddCommand(viewMenu, QStringLiteral("&Follow"), command_id::kViewFollow,
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  followAction_->setCheckable(true);
  connect(followAction_, &QAction::triggered, this, [this](bool on) { live_->setFollow(on); });
  connect(AddCommand(viewMenu, QStringLiteral("&Reload"), command_id::kViewReload,
                     QKeySequence(Qt::Key_F5)),
          &QAction::triggered, this, [this] { live_->reload(); });

  // A program cannot add to the window manager's menu here, so About closes a Help menu instead.
  QMenu* helpMenu = menuBar_->addMenu(QStringLiteral("&Help"));
  connect(AddCommand(helpMenu, QStringLiteral("&Contents"), command_id::kHelpContents,
                     QKeySequence(Qt::Key_F1)),
          &QAction::triggered, this, [this] { LaunchHelp(this); });
  connect(AddCommand(helpMenu, QStringLiteral("&About PelmoraLog..."), command_id::kAbout),
          &QAction::triggered, this, [this] { onSysCommand(command_id::kAbout); });
  // Where no window manager takes Alt+F4 (or one passes it on), it still closes the window.
  auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
  connect(close, &QShortcut::activated, this, &CPelmoraLogDlg::onExit);
}

template <typename Widget>
Widget* CPelmoraLogDlg::addControl(int controlId, QRect duRect, const QString& text) {
  auto* widget = new Widget(client_);
  if constexpr (std::is_base_of_v<QAbstractButton, Widget> || std::is_same_v<Widget, QLabel>) {
    widget->setText(text);
  }
  if (controlId != 0) {
    widget->setProperty(kControlIdProperty, controlId);
  }
  widget->setGeometry(units_.toPixels(duRect.x(), duRect.y(), duRect.width(), duRect.height()));
  return widget;
}

void CPelmoraLogDlg::createControls() {
  list_ = new RecordListView(client_);
  list_->setProperty(kControlIdProperty, control_id::kRecordList);
  list_->setGeometry(units_.toPixels(kListDu.x(), kListDu.y(), kListDu.width(), kListDu.height()));
  model_ = new RecordListModel(this);
  model_->setRowSource(&session_.Rows());
  list_->setModel(model_);
  list_->setSelectionController(&session_.Selection());
  list_->setFlagMarkSource(
      [this](int trackPixels) { return pelmora::ShownFlagMarks(session_, trackPixels); });
  columns_ = new ColumnHeaderController(list_);
  connect(list_, &RecordListView::cellDoubleClicked, this, &CPelmoraLogDlg::onCellDoubleClicked);
  connect(list_, &RecordListView::selectionChanged, this, &CPelmoraLogDlg::refreshStatus);
  connect(list_, &RecordListView::focusChosenByHand, this, &CPelmoraLogDlg::rowChosenByHand);
  connect(list_, &RecordListView::searchTyped, this, &CPelmoraLogDlg::startSearchText);
  live_ = new LiveLogDriver(session_, model_, list_, this);
  connect(live_, &LiveLogDriver::followChanged, followAction_, &QAction::setChecked);
  connect(live_, &LiveLogDriver::rowsChanged, this, &CPelmoraLogDlg::refreshStatus);
  connect(live_, &LiveLogDriver::statusChanged, this, [this](const QString& text) {
    // A word about the file stands until the log is reloaded, and goes then with the bar.
    if (!text.isEmpty()) {
      status_->showResult(text.toStdString());
    } else if (!liveNotice_.isEmpty() && status_->resultText() == liveNotice_) {
      status_->showResult({});
    }
    liveNotice_ = text;
  });

  addControl<QLabel>(0, kFlagLabelDu, QStringLiteral("Flag :"))
      ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fieldCombo_ = addControl<QComboBox>(control_id::kFieldCombo, kFieldComboDu);
  fieldCombo_->setMaxVisibleItems(static_cast<int>(pelmora::kSearchFieldNames.size()));
  addControl<QLabel>(0, kContainingLabelDu, QStringLiteral("Containing"))
      ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  containingEdit_ = addControl<QLineEdit>(control_id::kContainingEdit, kContainingEditDu);
  auto* flag = addControl<QPushButton>(control_id::kFlagButton, kFlagButtonDu, "Flag");
  flag->setDefault(true);
  flaggedOnlyCheck_ = addControl<QCheckBox>(control_id::kFlaggedOnlyCheck, kFlaggedOnlyDu,
                                            QStringLiteral("Show Flagged Items Only"));
  // The desktop's font may need more room for the text than the design gives, and the text's
  // width is known only once the style has polished the box; so the box takes all the room up to
  // the navigation buttons (never under them), which nothing else uses.
  const int room = units_.toPixelsX(kFirstFlaggedDu.x() - 2) - flaggedOnlyCheck_->x();
  flaggedOnlyCheck_->resize(std::max(flaggedOnlyCheck_->width(), room),
                            flaggedOnlyCheck_->height());
  auto* first = addControl<QPushButton>(control_id::kFirstFlagged, kFirstFlaggedDu, "|<");
  auto* previous = addControl<QPushButton>(control_id::kPreviousFlagged, kPreviousFlaggedDu, "<");
  auto* next = addControl<QPushButton>(control_id::kNextFlagged, kNextFlaggedDu, ">");
  auto* last = addControl<QPushButton>(control_id::kLastFlagged, kLastFlaggedDu, ">|");
  auto* clear = addControl<QPushButton>(control_id::kClearFlags, kClearFlagsDu, "Clear Flags");

  connect(flag, &QPushButton::clicked, this, &CPelmoraLogDlg::onFlag);
  connect(flaggedOnlyCheck_, &QCheckBox::clicked, this, &CPelmoraLogDlg::onFlaggedOnlyClicked);
  connect(first, &QPushButton::clicked, this, &CPelmoraLogDlg::onFirstFlagged);
  connect(previous, &QPushButton::clicked, this, &CPelmoraLogDlg::onPreviousFlagged);
  connect(next, &QPushButton::clicked, this, &CPelmoraLogDlg::onNextFlagged);
  connect(last, &QPushButton::clicked, this, &CPelmoraLogDlg::onLastFlagged);
  connect(clear, &QPushButton::clicked, this, &CPelmoraLogDlg::onClearFlags);

  refreshStatus();

  const std::array<QWidget*, 10> tabOrder = {
      list_, fieldCombo_, containingEdit_, flag, flaggedOnlyCheck_, first, previous, next,
      last,  clear};
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }
}

void CPelmoraLogDlg::fillFieldCombo() {
  for (const std::string_view name : pelmora::kSearchFieldNames) {
    fieldCombo_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  fieldCombo_->setCurrentIndex(static_cast<int>(pelmora::SearchField::kDescription));
}

QWidget* CPelmoraLogDlg::control(int controlId) const {
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (widget->property(kControlIdProperty).toInt() == controlId) {
      return widget;
    }
  }
  return nullptr;
}

QAction* CPelmoraLogDlg::command(int commandId) const {
  for (QAction* menuAction : menuBar_->actions()) {
    const QMenu* menu = menuAction->menu();
    for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
      if (action->property(kCommandIdProperty).toInt() == commandId) {
        return action;
      }
    }
  }
  return nullptr;
}

bool CPelmoraLogDlg::flaggedOnly() const {
  return session_.Mode() == pelmora::RowMode::kFlaggedOnly;
}

// --- Opening ---------------------------------------------------------------------------------

void CPelmoraLogDlg::OpenLogFile(const std::string& path) {
  const pelmora::OpenResult result = session_.Open(path);
  if (result.outcome != pelmora::OpenOutcome::kLoaded) {
    reportOpenFailure(result);
    return;
  }
  flaggedOnlyCheck_->setChecked(false);
  showRows();
  live_->logOpened();
  RebuildRecentMenu();
  setWindowTitle(local8Bit(session_.Title()));
  status_->showResult({});
  flagsChanged();
}

void CPelmoraLogDlg::reportOpenFailure(const pelmora::OpenResult& result) {
  if (result.outcome == pelmora::OpenOutcome::kBusy) {
    return;  // a search or copy is running; its progress dialog is in front
  }
  status_->showResult(pelmora::OpenFailureText(result.path, result.reason));
  const QString text =
      QStringLiteral("Cannot open %1:\n%2").arg(local8Bit(result.path), local8Bit(result.reason));
  // At start-up the window is not on screen yet: the message waits until it is.
  if (!isVisible()) {
    QTimer::singleShot(0, this, [this, text] {
      QMessageBox::warning(this, QCoreApplication::applicationName(), text);
    });
    return;
  }
  QMessageBox::warning(this, QCoreApplication::applicationName(), text);
}

void CPelmoraLogDlg::showRows() {
  // A new row count drops the list's selection, as the session already did.
  model_->setItemCount(session_.RowCount());
  list_->repaintRows();
}

void CPelmoraLogDlg::onFileOpen() {
  QFileDialog dialog(this, QStringLiteral("Open"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QStringLiteral("Pelmora Log Files (*.pmlog);;All Files (*)"));
  if (const std::string folder = pelmora::OpenDialogFolder(session_); !folder.empty()) {
    dialog.setDirectory(local8Bit(folder));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  OpenLogFile(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
}

void CPelmoraLogDlg::onRecentFile(int slot) {
  // The slot as stored now; the menu was rebuilt from the store as it opened.
  OpenLogFile(pelmora::RecentFilePath(slot));
}

void CPelmoraLogDlg::onExit() {
  close();
}

void CPelmoraLogDlg::RebuildRecentMenu() {
  const QList<QAction*> actions = fileMenu_->actions();
  const auto first = std::find(actions.begin(), actions.end(), recentSeparator_);
  const auto last = std::find(actions.begin(), actions.end(), exitSeparator_);
  for (auto it = first == actions.end() ? first : first + 1; it < last; ++it) {
    fileMenu_->removeAction(*it);
    // The action being triggered may be the one removed: delete it after its signal returns.
    (*it)->deleteLater();
  }
  for (const pelmora::RecentFileEntry& entry : pelmora::RecentFileEntries()) {
    auto* action = new QAction(MenuLabel(entry.label), fileMenu_);
    action->setProperty(kCommandIdProperty, command_id::kFirstRecentFile + entry.slot);
    const int slot = entry.slot;
    connect(action, &QAction::triggered, this, [this, slot] { onRecentFile(slot); });
    fileMenu_->insertAction(exitSeparator_, action);
  }
}

// --- Flag search -----------------------------------------------------------------------------

void CPelmoraLogDlg::onFlag() {
  if (session_.Busy() || session_.Log().RecordCount() == 0) {
    return;
  }
  ProgressGate progress(this, QStringLiteral("Flagging matching records..."),
                        session_.Log().RecordCount(), progressDelay_);
  const int field = fieldCombo_->currentIndex();
  const std::string text = containingEdit_->text().toLocal8Bit().toStdString();
  QElapsedTimer clock;
  clock.start();
  const pelmora::FlagResult result =
      session_.Flag(field, text, [&progress](uint64_t tested) { return progress.update(tested); });
  if (result.outcome == pelmora::FlagOutcome::kCancelled) {
    status_->showResult(pelmora::SearchCancelledText());
  }
  if (result.outcome != pelmora::FlagOutcome::kDone) {
    return;  // cancelled: the flags stay as they were
  }
  status_->showResult(pelmora::SearchResultText(
      result.matched, fieldCombo_->currentText().toStdString(), text,
      static_cast<double>(clock.nsecsElapsed()) / 1e9, pelmora::LocaleDigitGrouping()));
  flagsChanged();
  if (result.rowCountChanged) {
    model_->rowsRearranged();
    list_->selectionReplaced();
  }
  list_->repaintRows();
}

void CPelmoraLogDlg::onCellDoubleClicked(int64_t row, int column) {
  const std::optional<pelmora::CellSearch> search = session_.SearchForCell(row, column);
  if (!search) {
    return;
  }
  fieldCombo_->setCurrentIndex(static_cast<int>(search->field));
  containingEdit_->setText(local8Bit(search->text));
}

void CPelmoraLogDlg::startSearchText(const QString& text) {
  containingEdit_->setFocus(Qt::OtherFocusReason);
  containingEdit_->setText(text);
}

// --- Flagged view and navigation -------------------------------------------------------------

void CPelmoraLogDlg::onFlaggedOnlyClicked() {
  session_.SetRowMode(flaggedOnlyCheck_->isChecked() ? pelmora::RowMode::kFlaggedOnly
                                                     : pelmora::RowMode::kAllRecords);
  showRows();
  flagsChanged();
}

void CPelmoraLogDlg::onFirstFlagged() {
  step(pelmora::NavigationStep::kFirst);
}

void CPelmoraLogDlg::onPreviousFlagged() {
  step(pelmora::NavigationStep::kPrevious);
}

void CPelmoraLogDlg::onNextFlagged() {
  step(pelmora::NavigationStep::kNext);
}

void CPelmoraLogDlg::onLastFlagged() {
  step(pelmora::NavigationStep::kLast);
}

void CPelmoraLogDlg::step(pelmora::NavigationStep navigation) {
  const int64_t cursorBefore = session_.FlagCursor();
  const std::optional<uint32_t> row = session_.Step(navigation);
  if (row) {
    list_->ensureRowVisible(*row);
  }
  if (row || session_.FlagCursor() != cursorBefore) {
    list_->selectionReplaced();
  }
}

void CPelmoraLogDlg::onNextFlaggedAfterFocus() {
  showSelectedRow(session_.StepFromFocus(true));
}

void CPelmoraLogDlg::onPreviousFlaggedBeforeFocus() {
  showSelectedRow(session_.StepFromFocus(false));
}

void CPelmoraLogDlg::showSelectedRow(std::optional<uint32_t> row) {
  if (!row) {
    return;
  }
  list_->ensureRowVisible(*row);
  list_->selectionReplaced();
  // The keys that follow (Ctrl+C, the arrows) are meant for the row just shown.
  list_->setFocus(Qt::ShortcutFocusReason);
}

void CPelmoraLogDlg::rowChosenByHand() {
  if (const int64_t focus = list_->focusRow(); focus >= 0) {
    session_.FollowRowChosenByHand(static_cast<uint32_t>(focus));
  }
  refreshStatus();
}

void CPelmoraLogDlg::onClearFlags() {
  const uint32_t rowsBefore = session_.RowCount();
  session_.ClearFlags();
  if (session_.RowCount() != rowsBefore) {
    model_->rowsRearranged();
    list_->selectionReplaced();
  }
  list_->repaintRows();
  flagsChanged();
}

void CPelmoraLogDlg::flagsChanged() {
  list_->verticalScrollBar()->update();
  refreshStatus();
}

void CPelmoraLogDlg::refreshStatus() {
  if (status_ != nullptr && list_ != nullptr) {
    status_->refresh(session_);
  }
}

// --- Selection, Find and Go to ---------------------------------------------------------------

void CPelmoraLogDlg::onSelectAll() {
  // In the Containing box Ctrl+A selects its text, as in every text box.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    edit->selectAll();
    return;
  }
  if (session_.Selection().SelectAll(session_.RowCount())) {
    list_->selectionReplaced();
  }
}

void CPelmoraLogDlg::onFind() {
  containingEdit_->setFocus(Qt::ShortcutFocusReason);
  containingEdit_->selectAll();
}

void CPelmoraLogDlg::onGoTo() {
  if (session_.Busy()) {
    return;
  }
  GoToDialog dialog(this);
  dialog.setTarget(lastGoTo_);
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  goTo(dialog.target());
}

void CPelmoraLogDlg::goTo(const QString& target) {
  lastGoTo_ = target;
  // A log whose times go backwards is read from the start: that may take a while.
  ProgressGate progress(this, QStringLiteral("Looking for the time..."),
                        session_.Log().RecordCount(), progressDelay_);
  const pelmora::GoToRowResult result = pelmora::GoToInSession(
      session_, target.toLocal8Bit().toStdString(),
      [&progress](uint64_t done, uint64_t) { return progress.update(done); });
  status_->showResult(result.message);
  if (result.row) {
    list_->ensureRowVisible(*result.row);
    list_->selectionReplaced();
  }
  list_->setFocus(Qt::OtherFocusReason);
}

// --- Export ----------------------------------------------------------------------------------

void CPelmoraLogDlg::onExport() {
  if (session_.Busy() || !session_.HasLog()) {
    return;
  }
  const uint64_t flagged =
      pelmora::ExportChoiceSize(session_, pelmora::ExportChoice::kFlaggedRecords);
  const uint64_t selected =
      pelmora::ExportChoiceSize(session_, pelmora::ExportChoice::kSelectedRows);
  const pelmora::ExportChoice suggested = pelmora::SuggestedExportChoice(flagged, selected);
  ExportDialog dialog(
      flagged, selected,
      local8Bit(pelmora::SuggestedExportPath(session_, suggested, pelmora::ExportFormat::kCsv)),
      this);
  if (dialog.exec() != QDialog::Accepted || dialog.path().isEmpty()) {
    return;
  }
  const pelmora::ExportChoice choice = dialog.choice();
  ProgressGate progress(this, QStringLiteral("Exporting..."),
                        pelmora::ExportChoiceSize(session_, choice), progressDelay_);
  const pelmora::SessionExportResult result = pelmora::ExportFromSession(
      session_, choice, dialog.format(), QFile::encodeName(dialog.path()).toStdString(),
      [&progress](uint64_t done, uint64_t) { return progress.update(done); });
  status_->showResult(result.message);
  if (result.result.outcome == pelmora::ExportOutcome::kFailed) {
    QMessageBox::warning(this, QCoreApplication::applicationName(), local8Bit(result.message));
  }
}

// --- Drag and drop ---------------------------------------------------------------------------

void CPelmoraLogDlg::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.constFirst().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void CPelmoraLogDlg::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.constFirst().isLocalFile()) {
    return;
  }
  event->acceptProposedAction();
  // Opened once the drop has ended, so the file manager is not kept waiting for the load.
  const std::string path = QFile::encodeName(urls.constFirst().toLocalFile()).toStdString();
  QTimer::singleShot(0, this, [this, path] { OpenLogFile(path); });
}

// --- Clipboard -------------------------------------------------------------------------------

void CPelmoraLogDlg::onCopy() {
  if (session_.Busy()) {
    return;
  }
  QString failure;
  {
    const WaitCursor waitCursor;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
      failure = QStringLiteral("Cannot open the Clipboard");
    } else {
      const uint64_t selected = list_->selectedRowCount();
      ProgressGate progress(this, QStringLiteral("Copying the selected rows..."), selected,
                            pelmora::CopyShowsProgressAtOnce(selected)
                                ? std::chrono::milliseconds(0)
                                : progressDelay_);
      pelmora::CopyText copy = session_.CopySelection(
          copyLimit_, [&progress](uint64_t done) { return progress.update(done); });
      switch (copy.outcome) {
        case pelmora::CopyOutcome::kDone: {
          auto mime = std::make_unique<QMimeData>();
          mime->setText(local8Bit(copy.text));
          clipboard->setMimeData(mime.release());
          break;
        }
        case pelmora::CopyOutcome::kCancelled:
        case pelmora::CopyOutcome::kBusy:
        case pelmora::CopyOutcome::kTooLarge:
        case pelmora::CopyOutcome::kOutOfMemory:
          failure = QString::fromStdString(pelmora::CopyFailureText(copy.outcome, copyLimit_));
          break;
      }
    }
  }
  if (!failure.isEmpty()) {
    QMessageBox::warning(this, QCoreApplication::applicationName(), failure);
  }
}

// --- About -----------------------------------------------------------------------------------

void CPelmoraLogDlg::onSysCommand(int commandId) {
  if ((commandId & 0xFFF0) == command_id::kAbout && aboutHandler_) {
    aboutHandler_();
  }
}

// --- Placement and layout --------------------------------------------------------------------

void CPelmoraLogDlg::RestoreWindowPlacement() {
  if (placement_ == nullptr) {
    placement_ = new PlacementKeeper(this);
  }
  placement_->restore();
}

void CPelmoraLogDlg::SaveWindowPlacement() {
  if (placement_ != nullptr) {
    placement_->save();
  }
}

void CPelmoraLogDlg::keyPressEvent(QKeyEvent* event) {
  // Esc would end the dialog and with it every flag: only the close box, File > Exit and Alt+F4
  // end the program.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CPelmoraLogDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutFrame();
  // The placement keeper stores the new size; the list follows it.
  if (!initialised_ || isMinimized()) {
    return;
  }
  stretchList();
}

void CPelmoraLogDlg::layoutFrame() {
  const int menuHeight = menuBar_->heightForWidth(width());
  const int barHeight = menuHeight > 0 ? menuHeight : menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), barHeight);
  const int statusHeight = status_ != nullptr ? status_->sizeHint().height() : 0;
  client_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight - statusHeight));
  if (status_ != nullptr) {
    status_->setGeometry(0, height() - statusHeight, width(), statusHeight);
  }
}

void CPelmoraLogDlg::stretchList() {
  if (list_ == nullptr) {
    return;
  }
  // Keep the top-left corner; the right and bottom gaps equal the left one.
  const QRect current = list_->geometry();
  const int margin = current.left();
  const int right = client_->width() - margin;
  const int bottom = client_->height() - margin;
  list_->setGeometry(current.left(), current.top(), std::max(0, right - current.left()),
                     std::max(0, bottom - current.top()));
}
