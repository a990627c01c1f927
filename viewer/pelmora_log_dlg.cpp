#include "viewer/pelmora_log_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

#include "logmodel/flag_search.h"
#include "settings/recent_files.h"
#include "settings/window_placement.h"
#include "viewer/app_icon.h"
#include "viewer/clipboard_export.h"
#include "viewer/control_ids.h"
#include "viewer/flag_search_runner.h"
#include "viewer/help_launcher.h"
#include "viewer/progress_gate.h"
#include "viewer/record_list_model.h"
#include "viewer/record_list_view.h"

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

// A selection this large always shows its progress at once.
constexpr uint64_t kLargeCopyRows = 1'000'000;
// Beyond this the clipboard text (and the copies the desktop makes of it) would strain memory.
constexpr uint64_t kDefaultCopyLimit = uint64_t{512} << 20;

const QString kCaption = QStringLiteral("PelmoraLog");

// Text after the platform's last path separator; the whole path when it has none.
std::string FileNamePart(const std::string& path) {
  const std::string::size_type separator = path.rfind(QDir::separator().toLatin1());
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Menu text shows a single '&' as a mnemonic marker; file names mean it literally.
QString MenuLabel(const std::string& label) {
  QString text = QString::fromLocal8Bit(label);
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Runs a handler body at most once at a time: the progress dialogs process events, and a second
// command arriving meanwhile must not start on half-changed state.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~BusyScope() {
    if (entered_) {
      busy_ = false;
    }
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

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
  setWindowTitle(kCaption);
  buildMenus();
  client_ = new QWidget(this);
  resize(units_.toPixels(kClientSizeDu) + QSize(0, menuBar_->sizeHint().height()));
}

CPelmoraLogDlg::~CPelmoraLogDlg() = default;

void CPelmoraLogDlg::setVisible(bool visible) {
  if (visible && !initialised_) {
    initDialog();
  }
  QDialog::setVisible(visible);
  if (visible && restoredFrame_) {
    // The frame's thickness is known only once the window is on screen.
    QTimer::singleShot(0, this, &CPelmoraLogDlg::correctRestoredSize);
  }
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

void CPelmoraLogDlg::buildMenus() {
  menuBar_ = new QMenuBar(this);

  fileMenu_ = menuBar_->addMenu(QStringLiteral("File"));
  QAction* open = fileMenu_->addAction(QStringLiteral("Open ..."));
  open->setProperty(kCommandIdProperty, command_id::kFileOpen);
  connect(open, &QAction::triggered, this, &CPelmoraLogDlg::onFileOpen);
  recentSeparator_ = fileMenu_->addSeparator();

  QMenu* editMenu = menuBar_->addMenu(QStringLiteral("Edit"));
  QAction* copy = editMenu->addAction(QStringLiteral("Copy"));
  copy->setProperty(kCommandIdProperty, command_id::kEditCopy);
  connect(copy, &QAction::triggered, this, &CPelmoraLogDlg::onCopy);

  // A program cannot add to the window manager's menu here, so About closes a Help menu instead.
  QMenu* helpMenu = menuBar_->addMenu(QStringLiteral("Help"));
  QAction* contents = helpMenu->addAction(QStringLiteral("Contents"));
  contents->setShortcut(QKeySequence(Qt::Key_F1));
  connect(contents, &QAction::triggered, this, [this] { LaunchHelp(this); });
  QAction* about = helpMenu->addAction(QStringLiteral("&About PelmoraLog..."));
  about->setProperty(kCommandIdProperty, command_id::kAbout);
  connect(about, &QAction::triggered, this, [this] { onSysCommand(command_id::kAbout); });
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
  model_->setSources(&log_, &flags_);
  list_->setModel(model_);
  connect(list_, &RecordListView::cellDoubleClicked, this, &CPelmoraLogDlg::onCellDoubleClicked);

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
  return flaggedOnlyCheck_ != nullptr && flaggedOnlyCheck_->isChecked();
}

// --- Opening ---------------------------------------------------------------------------------

void CPelmoraLogDlg::OpenLogFile(const std::string& path) {
  flaggedOnlyCheck_->setChecked(false);
  model_->setFlaggedOnly(false);
  log_.LoadRecords(path.c_str());
  model_->setItemCount(log_.RecordCount());
  flags_.Clear();
  flagCursor_ = -1;
  pelmora::AddRecentFile(path);
  RebuildRecentMenu();
  setWindowTitle(QString::fromLocal8Bit(FileNamePart(path)) + QLatin1Char(' ') + kCaption);
}

void CPelmoraLogDlg::onFileOpen() {
  QFileDialog dialog(this, QStringLiteral("Open"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QStringLiteral("Pelmora Log Files (*.pmlog);;All Files (*)"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  OpenLogFile(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
}

void CPelmoraLogDlg::onRecentFile(int slot) {
  // The slot as stored now, not the file its menu label named.
  OpenLogFile(pelmora::ReadRecentFileSlot(slot));
}

void CPelmoraLogDlg::RebuildRecentMenu() {
  const QList<QAction*> actions = fileMenu_->actions();
  const auto separator = std::find(actions.begin(), actions.end(), recentSeparator_);
  for (auto it = separator == actions.end() ? separator : separator + 1; it != actions.end();
       ++it) {
    fileMenu_->removeAction(*it);
    // The action being triggered may be the one removed: delete it after its signal returns.
    (*it)->deleteLater();
  }
  const std::array<std::string, pelmora::kRecentFileSlots> stored = pelmora::ReadRecentFileSlots();
  for (int slot = 0; slot < pelmora::kRecentFileSlots; ++slot) {
    const std::string label = pelmora::RecentFileLabel(stored[static_cast<std::size_t>(slot)]);
    if (label.empty()) {
      continue;
    }
    QAction* action = fileMenu_->addAction(MenuLabel(label));
    action->setProperty(kCommandIdProperty, command_id::kFirstRecentFile + slot);
    connect(action, &QAction::triggered, this, [this, slot] { onRecentFile(slot); });
  }
}

// --- Flag search -----------------------------------------------------------------------------

void CPelmoraLogDlg::onFlag() {
  const BusyScope busy(busy_);
  if (!busy.entered() || log_.RecordCount() == 0) {
    return;
  }
  const pelmora::FlagQuery query = pelmora::MakeFlagQuery(
      fieldCombo_->currentIndex(), containingEdit_->text().toLocal8Bit().toStdString());
  std::optional<std::vector<uint32_t>> found = RunFlagSearch(this, log_, query, progressDelay_);
  if (!found) {
    return;  // cancelled: the flags stay as they were
  }
  flagCursor_ = -1;
  flags_.Merge(std::move(*found));
  list_->repaintRows();
}

void CPelmoraLogDlg::onCellDoubleClicked(int64_t row, int column) {
  // A click outside any cell, on the flag column or on a Time cell changes nothing.
  if (row < 0 || column < RecordListModel::kThread || column >= RecordListModel::kColumnCount) {
    return;
  }
  // Thread..Description map to the search fields Thread Id..Description.
  const int field =
      column - RecordListModel::kThread + static_cast<int>(pelmora::SearchField::kThreadId);
  const QString text = model_->cellText(static_cast<uint32_t>(row), column);
  fieldCombo_->setCurrentIndex(field);
  containingEdit_->setText(text);
}

// --- Flagged view and navigation -------------------------------------------------------------

void CPelmoraLogDlg::onFlaggedOnlyClicked() {
  const bool flaggedOnlyMode = flaggedOnlyCheck_->isChecked();
  model_->setFlaggedOnly(flaggedOnlyMode);
  model_->setItemCount(0);
  model_->setItemCount(flaggedOnlyMode ? flags_.Count() : log_.RecordCount());
  list_->repaintRows();
}

void CPelmoraLogDlg::onFirstFlagged() {
  if (!flags_.Empty()) {
    flagCursor_ = 0;
    goToFlagged();
  }
}

void CPelmoraLogDlg::onPreviousFlagged() {
  if (!flags_.Empty() && flagCursor_ > 0) {
    --flagCursor_;
    goToFlagged();
  }
}

void CPelmoraLogDlg::onNextFlagged() {
  if (flagCursor_ < static_cast<int64_t>(flags_.Count()) - 1) {
    ++flagCursor_;
    goToFlagged();
  }
}

void CPelmoraLogDlg::onLastFlagged() {
  if (!flags_.Empty()) {
    flagCursor_ = static_cast<int64_t>(flags_.Count()) - 1;
    goToFlagged();
  }
}

void CPelmoraLogDlg::onClearFlags() {
  flags_.Clear();
  list_->repaintRows();
}

void CPelmoraLogDlg::goToFlagged() {
  list_->deselectAll();
  const uint32_t row = flaggedOnly() ? static_cast<uint32_t>(flagCursor_)
                                     : flags_.At(static_cast<uint32_t>(flagCursor_));
  // In flagged-only mode the row count is the one set when the mode was last chosen; a cursor past
  // it has no row to show.
  if (row >= model_->itemCount()) {
    return;
  }
  list_->selectAndFocusRow(row);
  list_->ensureRowVisible(row);
}

// --- Clipboard -------------------------------------------------------------------------------

void CPelmoraLogDlg::onCopy() {
  const BusyScope busy(busy_);
  if (!busy.entered()) {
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
      ProgressGate progress(
          this, QStringLiteral("Copying the selected rows..."), selected,
          selected > kLargeCopyRows ? std::chrono::milliseconds(0) : progressDelay_);
      CopyText copy = BuildCopyText(log_, *list_, *model_, copyLimit_,
                                    [&progress](uint64_t done) { return progress.update(done); });
      switch (copy.outcome) {
        case CopyOutcome::kDone: {
          auto mime = std::make_unique<QMimeData>();
          mime->setText(
              QString::fromLocal8Bit(copy.text.data(), static_cast<qsizetype>(copy.text.size())));
          clipboard->setMimeData(mime.release());
          break;
        }
        case CopyOutcome::kCancelled:
          break;
        case CopyOutcome::kTooLarge:
          failure = QStringLiteral(
                        "The selected rows make more than %1 MiB of text, too much for the "
                        "clipboard. Select fewer rows and copy again.")
                        .arg(copyLimit_ >> 20);
          break;
        case CopyOutcome::kOutOfMemory:
          failure = QStringLiteral(
              "There is not enough memory to copy the selected rows. Select fewer rows and copy "
              "again.");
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

QSize CPelmoraLogDlg::fullScreenSize() const {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->availableGeometry().size() : QSize();
}

void CPelmoraLogDlg::RestoreWindowPlacement() {
  const std::optional<pelmora::WindowRect> stored = pelmora::ReadStoredPlacement();
  const QSize screen = fullScreenSize();
  if (!stored || !pelmora::PlacementAllowed(*stored, screen.width(), screen.height())) {
    return;  // the window opens centred on its display
  }
  const QRect frame(QPoint(stored->left, stored->top),
                    QSize(stored->right - stored->left, stored->bottom - stored->top));
  const QRect current = frameGeometry();
  const QSize frameExtra = current.size() - size();
  move(frame.topLeft());
  resize(frame.size() - frameExtra);
  restoredFrame_ = frame;
}

void CPelmoraLogDlg::correctRestoredSize() {
  if (!restoredFrame_) {
    return;
  }
  const QSize frameExtra = frameGeometry().size() - size();
  const QRect wanted = *restoredFrame_;
  restoredFrame_.reset();
  if (!frameExtra.isEmpty() && frameGeometry() != wanted) {
    move(wanted.topLeft());
    resize(wanted.size() - frameExtra);
  }
}

void CPelmoraLogDlg::SaveWindowPlacement() {
  const QRect frame = frameGeometry();
  const pelmora::WindowRect rect{frame.left(), frame.top(), frame.left() + frame.width(),
                                 frame.top() + frame.height()};
  const QSize screen = fullScreenSize();
  if (pelmora::PlacementAllowed(rect, screen.width(), screen.height())) {
    pelmora::StorePlacement(rect);
  }
}

void CPelmoraLogDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutFrame();
  if (!initialised_ || isMinimized()) {
    return;
  }
  // The first resize of a window being shown is no change of the user's: nothing to store.
  if (event->oldSize().isValid() && isVisible()) {
    SaveWindowPlacement();
  }
  stretchList();
}

void CPelmoraLogDlg::layoutFrame() {
  const int menuHeight = menuBar_->heightForWidth(width());
  const int barHeight = menuHeight > 0 ? menuHeight : menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), barHeight);
  client_->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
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
