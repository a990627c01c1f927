/*
 * Builds and runs the main log window: the menus, the controls laid out from the shared tables,
 * the record list, the timeline strip and the status bar. Every user action goes to the window
 * session `window_`, and each answer comes back as a `WindowUpdate` that `applyUpdate` spreads
 * over the widgets. The constructor only builds the menus and frame. The controls are made on
 * first show in `initDialog`, because most handlers and `applyUpdate` use `list_`,
 * `containingEdit_` and the check boxes. Commands that can run long are refused while
 * `window_.Busy()`, and they report through a `ProgressGate` that lives for the length of the
 * call.
 */
#include "viewer/pelmora_log_dlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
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

#include "session/command_table.h"
#include "session/control_table.h"
#include "session/copy_feedback.h"
#include "session/encoding_menu.h"
#include "session/export_form.h"
#include "session/export_target.h"
#include "session/recent_file_entries.h"
#include "session/saved_placement.h"
#include "session/session_commands.h"
#include "session/shown_flag_marks.h"
#include "viewer/app_icon.h"
#include "viewer/cell_menu_driver.h"
#include "viewer/column_header_controller.h"
#include "viewer/control_ids.h"
#include "viewer/export_dialog.h"
#include "viewer/flag_file_dialog.h"
#include "viewer/go_to_dialog.h"
#include "viewer/help_launcher.h"
#include "viewer/live_log_driver.h"
#include "viewer/note_dialog.h"
#include "viewer/placement_keeper.h"
#include "viewer/progress_gate.h"
#include "viewer/record_list_view.h"
#include "viewer/status_bar_panel.h"
#include "viewer/timeline_strip_view.h"
#include "viewer/top_values_dialog.h"

namespace {

// Beyond this the clipboard text (and the copies the desktop makes of it) would strain memory.
constexpr uint64_t kDefaultCopyLimit = uint64_t{512} << 20;

// Menu text shows a single '&' as a mnemonic marker; file names mean it literally.
QString MenuLabel(const std::string& label) {
  // For example "a&b.log" becomes "a&&b.log", which the menu shows as "a&b.log" with no underlined
  // key.
  QString text = QString::fromUtf8(label);
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The length is passed, so the view needs no terminating nul and may hold embedded ones.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Despite its name it decodes the bytes as UTF-8, with an explicit length; every session string
// shown in the window goes through it.
QString local8Bit(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shows the busy cursor for the life of the object. Copying is deleted, so each set of the
// override cursor is restored exactly once.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// An empty path gives an empty start list, so nothing is opened when the window first shows.
CPelmoraLogDlg::CPelmoraLogDlg(const std::string& startPath, QWidget* parent)
    : CPelmoraLogDlg(startPath.empty() ? std::vector<std::string>() : std::vector{startPath},
                     parent) {}

// `units_` converts dialog units to pixels from the window's font, so the design scales with the
// desktop font. `copyLimit_` starts at the default bound handed to `Copy`.
CPelmoraLogDlg::CPelmoraLogDlg(std::vector<std::string> startPaths, QWidget* parent)
    : QDialog(parent),
      startPaths_(std::move(startPaths)),
      units_(font()),
      copyLimit_(kDefaultCopyLimit) {
  // These flags make the dialog a top-level window with minimise and maximise boxes rather than a
  // fixed dialog frame.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // The title comes from the session before any log is open; later titles arrive through
  // `applyUpdate`.
  setWindowTitle(local8Bit(session().Title()));
  // The menus must exist before the size below is worked out, because their height is part of it.
  buildMenus();
  status_ = new StatusBarPanel(this);
  client_ = new QWidget(this);
  // A log dropped on the window from the file manager opens.
  setAcceptDrops(true);
  // The menu bar and the status bar stand above and below the client area of the design.
  const QSize bars(0, menuBar_->sizeHint().height() + status_->sizeHint().height());
  // Converts only the width and height of a dialog-unit rectangle; the position is not used here.
  const auto pixels = [this](const pelmora::DialogRect& du) {
    return units_.toPixels(QSize(du.width, du.height));
  };
  // `leastSize_` keeps this minimum without the timeline strip. `keepRoomForTheStrip` adds the
  // strip's height on top of it whenever the strip is shown.
  setMinimumSize(pixels(pelmora::kMinimumClientDu) + bars);
  leastSize_ = minimumSize();
  resize(pixels(pelmora::kWindowClientDu) + bars);
}

CPelmoraLogDlg::~CPelmoraLogDlg() = default;

// Initialisation is put off until the first show, so the controls, placement and start files are
// set up only once there is a window to show them in.
void CPelmoraLogDlg::setVisible(bool visible) {
  if (visible && !initialised_) {
    initDialog();
  }
  QDialog::setVisible(visible);
}

// The order matters. The placement is restored before the controls are laid out. `initialised_` is
// set before `layoutFrame` and `stretchList`, so resizes from then on stretch the list. The combo
// is filled only after `createControls` has made it. The start files open last, because
// `applyUpdate` needs every control to exist.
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
  if (!startPaths_.empty()) {
    OpenLogFiles(startPaths_);
  }
  list_->setFocus();
}

namespace {

// A chord with key 0 means "no key" and yields an empty sequence. `buildMenus` and `eventFilter`
// both skip those.
QKeySequence KeyOf(const pelmora::KeyChord& chord) {
  if (chord.key == 0) {
    return {};
  }
  // Qt's letter keys are their upper-case code points; the named keys are looked up.
  int key = static_cast<int>(chord.key);
  switch (static_cast<pelmora::NamedKey>(chord.key)) {
    case pelmora::NamedKey::kF1:
      key = Qt::Key_F1;
      break;
    case pelmora::NamedKey::kF3:
      key = Qt::Key_F3;
      break;
    case pelmora::NamedKey::kF4:
      key = Qt::Key_F4;
      break;
    case pelmora::NamedKey::kF5:
      key = Qt::Key_F5;
      break;
    case pelmora::NamedKey::kInsert:
      key = Qt::Key_Insert;
      break;
    case pelmora::NamedKey::kNone:
      break;
  }
  // Each modifier flag is ORed into the key separately, so any mix of Control, Shift and Alt is
  // kept.
  if (pelmora::Has(chord.modifiers, pelmora::Modifiers::kControl)) {
    key |= Qt::CTRL;
  }
  if (pelmora::Has(chord.modifiers, pelmora::Modifiers::kShift)) {
    key |= Qt::SHIFT;
  }
  if (pelmora::Has(chord.modifiers, pelmora::Modifiers::kAlt)) {
    key |= Qt::ALT;
  }
  return QKeySequence(key);
}

}  // namespace

// Maps a menu command id to its handler. Ids not listed here give an empty function. The checkable
// View commands read their action's new checked state when they fire.
std::function<void()> CPelmoraLogDlg::handlerOf(int commandId) {
  switch (commandId) {
    case pelmora::command::kFileOpen:
      return [this] { onFileOpen(); };
    case pelmora::command::kFileOpenFolder:
      return [this] { onOpenFolder(); };
    case pelmora::command::kFileExport:
      return [this] { onExport(); };
    case pelmora::command::kFileOpenFlags:
      return [this] { onOpenFlags(); };
    case pelmora::command::kFileSaveFlagsAs:
      return [this] { onSaveFlagsAs(); };
    case pelmora::command::kExit:
      return [this] { close(); };
    case pelmora::command::kEditUndo:
      return [this] { applyUpdate(window_.Undo()); };
    case pelmora::command::kEditCopy:
      return [this] { onCopy(); };
    case pelmora::command::kEditSelectAll:
      return [this] { onSelectAll(); };
    case pelmora::command::kEditFind:
      return [this] { onFind(); };
    case pelmora::command::kGoTo:
      return [this] { onGoTo(); };
    case pelmora::command::kNextFlaggedAfterFocus:
      return [this] { applyUpdate(window_.StepFromFocus(true)); };
    case pelmora::command::kPreviousFlaggedBeforeFocus:
      return [this] { applyUpdate(window_.StepFromFocus(false)); };
    case pelmora::command::kEditInvertFlags:
      return [this] { applyUpdate(window_.InvertFlags()); };
    case pelmora::command::kEditNote:
      return [this] { applyUpdate(window_.AskNote()); };
    case pelmora::command::kViewFollow:
      return [this] { applyUpdate(window_.SetFollow(followAction_->isChecked())); };
    case pelmora::command::kViewReload:
      return [this] { live_->reload(); };
    case pelmora::command::kViewTimeline:
      return [this] { onTimelineToggled(timelineAction_->isChecked()); };
    case pelmora::command::kViewTopValues:
      return [this] { onTopValues(); };
    case pelmora::command::kHelpContents:
      return [this] { LaunchHelp(this); };
    case pelmora::command::kHelpAbout:
      // About goes through `onSysCommand`, the same route as the window's system-menu entry.
      return [this] { onSysCommand(command_id::kAbout); };
    default:
      return {};
  }
}

// Menus are made in `kMenuTitles` order and found by `MenuName` index. Each command lands in the
// menu named by its table entry, in table order.
void CPelmoraLogDlg::buildMenus() {
  menuBar_ = new QMenuBar(this);
  std::array<QMenu*, pelmora::kMenuTitles.size()> menus{};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    menus[i] = menuBar_->addMenu(Latin1(pelmora::kMenuTitles[i]));
  }
  fileMenu_ = menus[static_cast<std::size_t>(pelmora::MenuName::kFile)];
  for (const pelmora::CommandSpec& entry : pelmora::kCommands) {
    QMenu* menu = menus[static_cast<std::size_t>(entry.menu)];
    // Exit gets two separators in a row. `RebuildRecentMenu` later fills the gap between them with
    // the recent files.
    if (entry.id == pelmora::command::kExit) {
      // The recent files stand between these two separators.
      recentSeparator_ = menu->addSeparator();
      exitSeparator_ = menu->addSeparator();
    } else if (entry.separatorBefore) {
      menu->addSeparator();
    }
    QAction* action = menu->addAction(Latin1(entry.label));
    // The command id stays on the action as a property, so code elsewhere can find the action by
    // id.
    action->setProperty(kCommandIdProperty, entry.id);
    QList<QKeySequence> keys;
    // Up to two shortcuts per command; an empty chord adds none.
    for (const pelmora::KeyChord& chord : {entry.key, entry.otherKey}) {
      if (const QKeySequence key = KeyOf(chord); !key.isEmpty()) {
        keys.append(key);
      }
    }
    action->setShortcuts(keys);
    // Alt+F4 is the window manager's: the menu only shows it (the shortcut below delivers it
    // where no window manager does). Every other key works wherever the focus is in the window.
    action->setShortcutContext(entry.id == pelmora::command::kExit ? Qt::WidgetShortcut
                                                                   : Qt::WindowShortcut);
    // `followAction_` and `timelineAction_` are kept because their handlers and `applyUpdate` read
    // and set their checked state.
    if (entry.id == pelmora::command::kViewFollow) {
      action->setCheckable(true);
      followAction_ = action;
    }
    if (entry.id == pelmora::command::kViewTimeline) {
      action->setCheckable(true);
      // The strip's starting state comes from the stored choice. `createControls` later makes the
      // strip's visibility match this check.
      action->setChecked(pelmora::WindowSession::TimelineShownByChoice());
      timelineAction_ = action;
    }
    connect(action, &QAction::triggered, this, handlerOf(entry.id));
  }
  // The encoding submenu is added at the end of View, after every command from the table.
  buildEncodingMenu(menus[static_cast<std::size_t>(pelmora::MenuName::kView)]);
  // Another running copy may have changed the list since the last look.
  connect(fileMenu_, &QMenu::aboutToShow, this, &CPelmoraLogDlg::RebuildRecentMenu);
  // Where no window manager takes Alt+F4 (or one passes it on), it still closes the window.
  auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
  // Closing goes through `close()`, so it follows the same path as the close box and File > Exit.
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

// The action group makes the encodings exclusive, so checking one unchecks the others.
void CPelmoraLogDlg::buildEncodingMenu(QMenu* view) {
  view->addSeparator();
  QMenu* encodings = view->addMenu(Latin1(pelmora::kEncodingMenuTitle));
  auto* group = new QActionGroup(encodings);
  for (const pelmora::EncodingMenuItem& item : pelmora::EncodingMenuItems()) {
    QAction* action = encodings->addAction(
        QString::fromUtf8(item.label.data(), static_cast<qsizetype>(item.label.size())));
    action->setCheckable(true);
    // Automatic is checked at first; later checks arrive in `applyUpdate` through
    // `encodingChecked`.
    action->setChecked(item.id == pelmora::command::kEncodingAuto);
    group->addAction(action);
    const int id = item.id;
    connect(action, &QAction::triggered, this,
            [this, id] { applyUpdate(window_.ChooseEncoding(id)); });
    // The actions are stored in `EncodingMenuItems` order. `applyUpdate` indexes them by id minus
    // `kEncodingAuto` and treats the first one as the automatic entry, so the item ids must run on
    // from `kEncodingAuto` in that same order.
    encodingActions_.push_back(action);
  }
}

// A line edit accepts ShortcutOverride for the keys it handles itself. Ignoring the event and
// returning true here lets the window shortcut fire instead.
bool CPelmoraLogDlg::eventFilter(QObject* watched, QEvent* event) {
  // A text box claims every key it could use; the window's keys that it does not need (Ctrl+E,
  // Ctrl+G, F3...) must still run their commands while the cursor is in Containing, where it
  // sits after every Flag.
  if (watched == containingEdit_ && event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const pelmora::CommandSpec& entry : pelmora::kCommands) {
      // Only commands not marked `textBoxKey` are passed to the window; keys marked with it stay
      // with the text box. The second chord is checked only when it is set.
      if (!entry.textBoxKey && (pressed == KeyOf(entry.key) ||
                                (entry.otherKey.key != 0 && pressed == KeyOf(entry.otherKey)))) {
        event->ignore();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Makes or places one control from its table entry, turning its dialog-unit rectangle into pixels.
// If the entry has a label, it also makes a label beside the control.
QWidget* CPelmoraLogDlg::addControl(const pelmora::ControlSpec& entry) {
  const auto pixels = [this](const pelmora::DialogRect& du) {
    return units_.toPixels(du.x, du.y, du.width, du.height);
  };
  QWidget* widget = nullptr;
  switch (entry.id) {
    case control_id::kRecordList:
      // `createControls` must make `list_` before the table loop runs; otherwise this returns a
      // null widget and the lines below would use it.
      widget = list_;  // made with its model and columns
      break;
    case control_id::kFieldCombo:
      fieldCombo_ = new QComboBox(client_);
      // The drop-down list is tall enough to show every search field without scrolling.
      fieldCombo_->setMaxVisibleItems(static_cast<int>(pelmora::kSearchFieldNames.size()));
      widget = fieldCombo_;
      break;
    case control_id::kContainingEdit:
      containingEdit_ = new QLineEdit(client_);
      // This filter is what lets the window's shortcuts work while the focus is in this box; see
      // `eventFilter`.
      containingEdit_->installEventFilter(this);
      widget = containingEdit_;
      break;
    case control_id::kUnflaggedOnlyCheck:
      unflaggedOnlyCheck_ = new QCheckBox(Latin1(entry.text), client_);
      connect(unflaggedOnlyCheck_, &QCheckBox::clicked, this,
              [this](bool checked) { applyUpdate(window_.SetUnflaggedOnly(checked)); });
      widget = unflaggedOnlyCheck_;
      break;
    case control_id::kFlaggedOnlyCheck:
      flaggedOnlyCheck_ = new QCheckBox(Latin1(entry.text), client_);
      connect(flaggedOnlyCheck_, &QCheckBox::clicked, this, &CPelmoraLogDlg::onFlaggedOnlyClicked);
      widget = flaggedOnlyCheck_;
      break;
    // Every table entry not named above becomes a push button whose handler comes from
    // `buttonHandlerOf`.
    default: {
      auto* button = new QPushButton(Latin1(entry.text), client_);
      connect(button, &QPushButton::clicked, this, buttonHandlerOf(entry.id));
      // Enter in the Containing box flags.
      button->setDefault(entry.id == control_id::kFlagButton);
      widget = button;
      break;
    }
  }
  // `control()` finds widgets by this property.
  widget->setProperty(kControlIdProperty, entry.id);
  widget->setGeometry(pixels(entry.rect));
  if (!entry.label.empty()) {
    auto* label = new QLabel(Latin1(entry.label), client_);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(pixels(entry.labelRect));
    // As the label's buddy, the widget takes the focus when the label's mnemonic is pressed.
    label->setBuddy(widget);
  }
  return widget;
}

// Maps a button's control id to its handler. Ids with no handler get an empty function.
std::function<void()> CPelmoraLogDlg::buttonHandlerOf(int controlId) {
  switch (controlId) {
    case control_id::kFlagButton:
      return [this] { onFlagCommand(pelmora::LongCommand::kFlag); };
    case control_id::kUnflagButton:
      return [this] { onFlagCommand(pelmora::LongCommand::kUnflag); };
    case control_id::kKeepButton:
      return [this] { onFlagCommand(pelmora::LongCommand::kKeep); };
    case control_id::kFirstFlagged:
      return [this] { applyUpdate(window_.Step(pelmora::NavigationStep::kFirst)); };
    case control_id::kPreviousFlagged:
      return [this] { applyUpdate(window_.Step(pelmora::NavigationStep::kPrevious)); };
    case control_id::kNextFlagged:
      return [this] { applyUpdate(window_.Step(pelmora::NavigationStep::kNext)); };
    case control_id::kLastFlagged:
      return [this] { applyUpdate(window_.Step(pelmora::NavigationStep::kLast)); };
    case control_id::kClearFlags:
      return [this] { applyUpdate(window_.ClearFlags()); };
    default:
      return {};
  }
}

// Creates the list first and wires it to the session's rows and selection, then the live-log and
// cell-menu drivers and the timeline strip. After that come the table's controls in tab order.
// Signals from the list, the drivers and the strip all come back through `applyUpdate`.
void CPelmoraLogDlg::createControls() {
  list_ = new RecordListView(client_);
  list_->setProperty(kControlIdProperty, control_id::kRecordList);
  list_->setRows(&window_.Session().Rows());
  list_->setSelectionController(&window_.Session().Selection());
  // Flag marks are worked out for the scroll track's height in pixels each time they are asked
  // for.
  list_->setFlagMarkSource(
      [this](int trackPixels) { return pelmora::ShownFlagMarks(session(), trackPixels); });
  connect(list_, &RecordListView::cellDoubleClicked, this, &CPelmoraLogDlg::onCellDoubleClicked);
  connect(list_, &RecordListView::selectionChanged, this, &CPelmoraLogDlg::refreshStatus);
  connect(list_, &RecordListView::focusChosenByHand, this, &CPelmoraLogDlg::rowChosenByHand);
  connect(list_, &RecordListView::searchTyped, this, &CPelmoraLogDlg::startSearchText);
  // `live_` is made here, before `applyUpdate` can run, because `applyUpdate` calls it for shown
  // rows, watch changes and status.
  live_ = new LiveLogDriver(window_, list_, this);
  new CellMenuDriver(
      window_, list_, [this](const pelmora::WindowUpdate& update) { applyUpdate(update); },
      progressDelay_, this);  // the window owns it
  connect(live_, &LiveLogDriver::updateReady, this, &CPelmoraLogDlg::applyUpdate);
  timeline_ = new TimelineStripView(
      window_, *list_, [this](const pelmora::WindowUpdate& update) { applyUpdate(update); },
      client_);
  timeline_->setProperty(kControlIdProperty, control_id::kTimelineStrip);
  // The strip's visibility follows the View > Timeline check set in `buildMenus`, and the minimum
  // size then makes room for it.
  timeline_->setVisible(timelineAction_->isChecked());
  keepRoomForTheStrip();
  // The band of the rows in view moves with the list.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, timeline_,
          qOverload<>(&QWidget::update));

  QWidget* previousInTab = nullptr;
  // Tab order follows the table's order, each widget chained after the one before it.
  for (const pelmora::ControlSpec& control : pelmora::kControlsInTabOrder) {
    QWidget* widget = addControl(control);
    if (previousInTab != nullptr) {
      setTabOrder(previousInTab, widget);
    }
    previousInTab = widget;
  }
  // The desktop's font may need more room for the text than the design gives, and the text's
  // width is known only once the style has polished the box; so the box takes all the room up to
  // the navigation buttons (never under them), which nothing else uses.
  const int room =
      control(control_id::kFirstFlagged)->x() - units_.toPixelsX(2) - flaggedOnlyCheck_->x();
  flaggedOnlyCheck_->resize(std::max(flaggedOnlyCheck_->width(), room),
                            flaggedOnlyCheck_->height());
  // The list's designed top is kept so `stretchList` can place the strip above it on every call
  // without moving the list down again and again.
  listTop_ = list_->y();
  refreshStatus();
}

// The item order must match `SearchField`, because the current index is used as the field number
// in searches and in `applyUpdate`.
void CPelmoraLogDlg::fillFieldCombo() {
  for (const std::string_view name : pelmora::kSearchFieldNames) {
    fieldCombo_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  fieldCombo_->setCurrentIndex(static_cast<int>(pelmora::SearchField::kDescription));
}

// Searches every descendant widget, so the cost grows with the number of widgets. Returns the
// first widget carrying the id, or null when none does.
QWidget* CPelmoraLogDlg::control(int controlId) const {
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (widget->property(kControlIdProperty).toInt() == controlId) {
      return widget;
    }
  }
  return nullptr;
}

// --- Applying the session's answers --------------------------------------------------------

void CPelmoraLogDlg::applyUpdate(const pelmora::WindowUpdate& update) {
  // The check boxes, Follow and the encoding checks are synced before the refusal test, so they
  // show the session's state even when a command was refused.
  if (update.unflaggedOnlyChecked) {
    unflaggedOnlyCheck_->setChecked(*update.unflaggedOnlyChecked);
  }
  if (update.flaggedOnlyChecked) {
    flaggedOnlyCheck_->setChecked(*update.flaggedOnlyChecked);
  }
  if (update.followChecked) {
    followAction_->setChecked(*update.followChecked);
  }
  if (update.encodingChecked) {
    const auto index =
        static_cast<std::size_t>(*update.encodingChecked - pelmora::command::kEncodingAuto);
    // An id outside the menu's range is ignored.
    if (index < encodingActions_.size()) {
      encodingActions_[index]->setChecked(true);
    }
  }
  if (update.automaticEncodingLabel && !encodingActions_.empty()) {
    encodingActions_.front()->setText(
        QString::fromUtf8(update.automaticEncodingLabel->data(),
                          static_cast<qsizetype>(update.automaticEncodingLabel->size())));
  }
  if (update.refused) {
    return;  // a long command runs; its progress dialog is in front
  }
  // The list's row count and order are refreshed before it repaints, and both happen before a row
  // is scrolled into view.
  if (update.rows == pelmora::RowsChange::kReset ||
      update.rows == pelmora::RowsChange::kRearranged) {
    list_->rowsChanged();
  }
  if (update.rows != pelmora::RowsChange::kNone) {
    list_->repaintRows();
  }
  if (update.selectionChanged) {
    list_->selectionReplaced();
  }
  if (update.rowToShow) {
    // `live_` is told a row is being shown for the length of the scroll, then told it has ended.
    live_->showingRow(true);
    list_->showRow(*update.rowToShow, update.showAs);
    live_->showingRow(false);
  }
  if (update.title) {
    setWindowTitle(local8Bit(*update.title));
  }
  if (update.recentChanged) {
    RebuildRecentMenu();
  }
  if (update.watchChanged) {
    live_->logOpened();
  }
  if (update.searchControls) {
    fieldCombo_->setCurrentIndex(static_cast<int>(update.searchControls->field));
    containingEdit_->setText(local8Bit(update.searchControls->text));
  }
  if (update.clipboardText) {
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr) {
      // The clipboard takes ownership of the MIME data, so it is released to it rather than
      // deleted here.
      auto mime = std::make_unique<QMimeData>();
      mime->setText(local8Bit(*update.clipboardText));
      clipboard->setMimeData(mime.release());
    } else {
      showMessage(QStringLiteral("Cannot open the Clipboard"));
    }
  }
  if (update.marksChanged) {
    list_->verticalScrollBar()->update();
  }
  if (update.timelineShown) {
    timelineAction_->setChecked(*update.timelineShown);
    timeline_->setVisible(*update.timelineShown);
    keepRoomForTheStrip();
    stretchList();
  }
  // The bars, or the band of the rows in view, may have moved with any change of the rows.
  if (update.timelineChanged || update.rows != pelmora::RowsChange::kNone || update.rowToShow) {
    timeline_->update();
  }
  if (update.topValuesStale && topValues_ != nullptr && topValues_->isVisible()) {
    // After this answer is shown: the count has a progress of its own.
    QTimer::singleShot(0, topValues_, [this] { topValues_->recount(); });
  }
  if (update.result) {
    status_->showResult(*update.result);
  }
  if (update.statusChanged) {
    live_->showStatus();
    refreshStatus();
  }
  // Focus is set near the end, after controls may have been shown or hidden above.
  switch (update.focus) {
    case pelmora::FocusTarget::kList:
      list_->setFocus(Qt::OtherFocusReason);
      break;
    case pelmora::FocusTarget::kContaining:
      containingEdit_->setFocus(Qt::OtherFocusReason);
      break;
    case pelmora::FocusTarget::kUnchanged:
      break;
  }
  // The note dialog is modal. Its accepted text comes back through `SetNote` and a nested
  // `applyUpdate`, so this call can recurse once.
  if (update.notePrompt) {
    askNote(*update.notePrompt);
  }
  if (update.message) {
    showMessage(local8Bit(*update.message));
  }
}

// The text is captured by value, because the deferred box runs after the caller has returned.
void CPelmoraLogDlg::showMessage(const QString& text) {
  // At start-up the window is not on screen yet: the message waits until it is.
  if (!isVisible()) {
    QTimer::singleShot(0, this, [this, text] {
      QMessageBox::warning(this, QCoreApplication::applicationName(), text);
    });
    return;
  }
  QMessageBox::warning(this, QCoreApplication::applicationName(), text);
}

// --- Opening ---------------------------------------------------------------------------------

void CPelmoraLogDlg::OpenLogFile(const std::string& path) {
  applyUpdate(window_.Open(path));
}

void CPelmoraLogDlg::OpenLogFiles(const std::vector<std::string>& paths) {
  applyUpdate(window_.OpenLogs(paths));
}

// The file dialog starts in the session's suggested folder when there is one, and otherwise in the
// dialog's default.
void CPelmoraLogDlg::onFileOpen() {
  if (window_.Busy()) {
    return;
  }
  QFileDialog dialog(this, QStringLiteral("Open"));
  // Several files chosen together open as one list.
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QStringLiteral("Pelmora Log Files (*.pmlog);;All Files (*)"));
  if (const std::string folder = pelmora::OpenDialogFolder(session()); !folder.empty()) {
    dialog.setDirectory(local8Bit(folder));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  std::vector<std::string> paths;
  for (const QString& file : dialog.selectedFiles()) {
    // `encodeName` turns the chosen name into the bytes the local file system uses.
    paths.push_back(QFile::encodeName(file).toStdString());
  }
  OpenLogFiles(paths);
}

void CPelmoraLogDlg::onOpenFolder() {
  if (window_.Busy()) {
    return;
  }
  QFileDialog dialog(this, QStringLiteral("Open Folder"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (const std::string folder = pelmora::OpenDialogFolder(session()); !folder.empty()) {
    dialog.setDirectory(local8Bit(folder));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  // Only the first selected folder is opened, as a one-entry list.
  OpenLogFiles({QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString()});
}

void CPelmoraLogDlg::onRecentFile(int slot) {
  // The slot as stored now; the menu was rebuilt from the store as it opened.
  applyUpdate(window_.OpenRecent(slot));
}

// Clears the actions strictly between the two separators, then inserts one action for each stored
// entry just before the Exit separator, so they keep the store's order. If the first separator is
// not found, nothing is removed.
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
    // Recent-file ids run on from `kFirstRecentFile`, one for each slot.
    action->setProperty(kCommandIdProperty, command_id::kFirstRecentFile + entry.slot);
    const int slot = entry.slot;
    connect(action, &QAction::triggered, this, [this, slot] { onRecentFile(slot); });
    fileMenu_->insertAction(exitSeparator_, action);
  }
}

// --- Flag search -----------------------------------------------------------------------------

void CPelmoraLogDlg::onFlagCommand(pelmora::LongCommand command) {
  if (window_.Busy()) {
    return;
  }
  ProgressGate progress(this, Latin1(pelmora::ProgressLabel(command)),
                        session().Logs().RecordCount(), progressDelay_);
  const std::string text = containingEdit_->text().toUtf8().toStdString();
  const int field = fieldCombo_->currentIndex();
  const auto tested = [&progress](uint64_t records) { return progress.update(records); };
  switch (command) {
    case pelmora::LongCommand::kUnflag:
      applyUpdate(window_.Unflag(field, text, tested));
      break;
    case pelmora::LongCommand::kKeep:
      applyUpdate(window_.Keep(field, text, tested));
      break;
    default:
      applyUpdate(window_.Flag(field, text, tested));
      break;
  }
}

void CPelmoraLogDlg::onCellDoubleClicked(int64_t row, int column) {
  applyUpdate(window_.CellDoubleClicked(row, column));
}

// Called when typing starts in the list: the focus moves to the Containing box first, and the
// typed text then replaces what the box held.
void CPelmoraLogDlg::startSearchText(const QString& text) {
  containingEdit_->setFocus(Qt::OtherFocusReason);
  containingEdit_->setText(text);
}

// --- Flagged view and navigation -------------------------------------------------------------

void CPelmoraLogDlg::onFlaggedOnlyClicked() {
  applyUpdate(window_.SetFlaggedOnly(flaggedOnlyCheck_->isChecked()));
}

// Lets the session know the user moved the focus in the list by hand.
void CPelmoraLogDlg::rowChosenByHand() {
  applyUpdate(window_.RowsChosenByHand());
}

// Both widgets are checked, because the list's signals and `applyUpdate` can call this before the
// status panel and list exist or are shown.
void CPelmoraLogDlg::refreshStatus() {
  if (status_ != nullptr && list_ != nullptr) {
    status_->refresh(session());
  }
}

// --- Selection, Find and Go to ---------------------------------------------------------------

void CPelmoraLogDlg::onSelectAll() {
  // In the Containing box Ctrl+A selects its text, as in every text box.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    edit->selectAll();
    return;
  }
  applyUpdate(window_.SelectAll());
}

// Selecting the whole text lets the next key press replace the old search.
void CPelmoraLogDlg::onFind() {
  containingEdit_->setFocus(Qt::ShortcutFocusReason);
  containingEdit_->selectAll();
}

// The record to change comes from the prompt itself, not from the focus after the dialog closes.
void CPelmoraLogDlg::askNote(const pelmora::NotePrompt& prompt) {
  NoteDialog dialog(prompt.title, prompt.text, static_cast<int>(prompt.mostUnits), this);
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  applyUpdate(window_.SetNote(prompt.record, dialog.note()));
}

void CPelmoraLogDlg::onGoTo() {
  if (window_.Busy()) {
    return;
  }
  GoToDialog dialog(
      [this](const std::string& text) { return pelmora::GoToInputProblem(session(), text); }, this);
  // The last target is offered again, so repeating a Go to takes one Enter.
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
                        session().Logs().RecordCount(), progressDelay_);
  // Only the number of records done goes to the progress; the second count is ignored.
  applyUpdate(window_.GoTo(target.toUtf8().toStdString(),
                           [&progress](uint64_t done, uint64_t) { return progress.update(done); }));
}

// --- Export ----------------------------------------------------------------------------------

void CPelmoraLogDlg::onExport() {
  if (window_.Busy() || !session().HasLog()) {
    return;
  }
  // The form is captured by reference in the checker, which is fine because the dialog ends within
  // this call.
  const pelmora::ExportForm form = pelmora::MakeExportForm(session());
  ExportDialog dialog(
      form,
      [this, &form](const std::string& typed) {
        return pelmora::CheckExportTarget(session(), typed, form.folder);
      },
      this);
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  const pelmora::ExportChoice choice = dialog.choice();
  // The progress total is the size of the chosen export, not of the whole log.
  ProgressGate progress(this, QStringLiteral("Exporting..."),
                        pelmora::ExportChoiceSize(session(), choice), progressDelay_);
  applyUpdate(window_.Export(
      choice, dialog.format(), dialog.path(),
      [&progress](uint64_t done, uint64_t) { return progress.update(done); }, dialog.readOnly()));
}

void CPelmoraLogDlg::onOpenFlags() {
  if (window_.Busy()) {
    return;
  }
  // Nothing happens when no file is chosen.
  if (const auto path = chooseFlagFileToOpen(this, pelmora::OpenDialogFolder(session()))) {
    applyUpdate(window_.OpenFlags(*path));
  }
}

void CPelmoraLogDlg::onSaveFlagsAs() {
  if (window_.Busy()) {
    return;
  }
  if (const auto path = chooseFlagFileToSave(this, window_.SuggestedFlagsPath())) {
    // The dialog asked before replacing a file; a read-only one is refused with a message.
    applyUpdate(window_.SaveFlagsAs(*path));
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
  // Several files dropped together open as one list.
  std::vector<std::string> paths;
  // Non-local URLs after the first are skipped and not reported.
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) {
      paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
  }
  // Opened once the drop has ended, so the file manager is not kept waiting for the load.
  QTimer::singleShot(0, this, [this, paths] { OpenLogFiles(paths); });
}

// --- Clipboard -------------------------------------------------------------------------------

void CPelmoraLogDlg::onCopy() {
  // The rows are copied while the wait cursor shows. `CopyShowsProgressAtOnce` can skip the usual
  // delay before the progress appears. `copyLimit_` bounds the size of the copied text.
  if (window_.Busy()) {
    return;
  }
  const WaitCursor waitCursor;
  const uint64_t selected = list_->selectedRowCount();
  pelmora::WindowUpdate update;
  {
    ProgressGate progress(
        this, QStringLiteral("Copying the selected rows..."), selected,
        pelmora::CopyShowsProgressAtOnce(selected) ? std::chrono::milliseconds(0) : progressDelay_);
    update = window_.Copy(copyLimit_, [&progress](uint64_t done) { return progress.update(done); });
  }
  applyUpdate(update);
}

// --- About -----------------------------------------------------------------------------------

void CPelmoraLogDlg::onSysCommand(int commandId) {
  // The low four bits of the id are cleared before the compare. Nothing happens when no about
  // handler is set.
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

// Only Esc with no modifier is swallowed; every other key goes on to QDialog.
void CPelmoraLogDlg::keyPressEvent(QKeyEvent* event) {
  // Esc would end the dialog and with it every flag: only the close box, File > Exit and Alt+F4
  // end the program.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The frame is laid out on every resize. The list is stretched only once the controls exist, and
// not while minimised.
void CPelmoraLogDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutFrame();
  // The placement keeper stores the new size; the list follows it.
  if (!initialised_ || isMinimized()) {
    return;
  }
  stretchList();
}

// `heightForWidth` gives -1 when the menu bar's height does not depend on its width, so its size
// hint is used instead. The client's height is clamped at zero when the window is smaller than
// both bars.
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

// For example, with the list at x=7 in a 600 by 400 client area, its right edge sits at 593 and
// its bottom at 393. A shown strip 40 pixels high with a 3-pixel gap moves the list's top down by
// 43.
void CPelmoraLogDlg::stretchList() {
  if (list_ == nullptr) {
    return;
  }
  // Keep the top-left corner; the right and bottom gaps equal the left one.
  const QRect current = list_->geometry();
  const int margin = current.left();
  const int right = client_->width() - margin;
  const int bottom = client_->height() - margin;
  // `listTop_` is 0 until `createControls` has recorded it; until then the current top is used.
  int top = listTop_ > 0 ? listTop_ : current.top();
  if (timeline_ != nullptr && timeline_->isVisibleTo(this)) {
    // The strip takes the list's top, full list width; the list starts below it.
    const int stripHeight = timeline_->stripHeight();
    timeline_->setGeometry(margin, top, std::max(0, right - margin), stripHeight);
    top += stripHeight + units_.toPixelsY(2);
  }
  list_->setGeometry(current.left(), top, std::max(0, right - current.left()),
                     std::max(0, bottom - top));
}

// Must be called after any change to the strip's visibility. Otherwise the minimum size would let
// the window squeeze the list to make room for the strip.
void CPelmoraLogDlg::keepRoomForTheStrip() {
  // The strip comes on top of the list's least room, not out of it.
  const int strip =
      timeline_->isVisibleTo(this) ? timeline_->stripHeight() + units_.toPixelsY(2) : 0;
  setMinimumSize(leastSize_ + QSize(0, strip));
}

// The answer comes back as `timelineShown`, which sets the check and the strip together.
void CPelmoraLogDlg::onTimelineToggled(bool shown) {
  applyUpdate(window_.ShowTimeline(shown));
}

// The dialog is made once, owned by the window, and reused on every later call.
void CPelmoraLogDlg::onTopValues() {
  if (window_.Busy()) {
    return;
  }
  if (topValues_ == nullptr) {
    topValues_ = new TopValuesDialog(
        window_, [this](const pelmora::WindowUpdate& update) { applyUpdate(update); },
        progressDelay_, this);
    topValues_->setObjectName(QStringLiteral("topValuesDialog"));
  }
  topValues_->openBeside();
}
