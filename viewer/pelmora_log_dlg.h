#pragma once

#include <QDialog>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/control_table.h"
#include "session/window_session.h"
#include "session/window_texts.h"
#include "viewer/dialog_layout.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class LiveLogDriver;
class PlacementKeeper;
class RecordListView;
class StatusBarPanel;
class TimelineStripView;
class TopValuesDialog;

// The viewer's one window: the record list of the open log, the flag search, the flagged-only
// view with its navigation, the clipboard copy, the recent files and the saved placement. Its
// rules live in the session (session/log_session.h); the window turns widget events into session
// calls and session results into widget updates, on the user-interface thread.
class CPelmoraLogDlg : public QDialog {
  Q_OBJECT

 public:
  // `startPaths` are the logs (or folders) the program was started on (see ReadStartRequest),
  // opened as one list, each exactly as given, at the end of the initialisation.
  explicit CPelmoraLogDlg(std::vector<std::string> startPaths, QWidget* parent = nullptr);
  // One log, or none when `startPath` is empty.
  explicit CPelmoraLogDlg(const std::string& startPath, QWidget* parent = nullptr);
  ~CPelmoraLogDlg() override;

  // The one way every file is opened: from the command line, File > Open and the recent files.
  void OpenLogFile(const std::string& path);
  // Several logs, or folders of them, as one list in time order: a multiple choice in File >
  // Open, File > Open Folder..., several files dropped.
  void OpenLogFiles(const std::vector<std::string>& paths);

  // The system menu's command with this number (About is 16 to 31: the low four bits are the
  // system's own).
  void onSysCommand(int commandId);

  // What the About command opens (the application supplies its About box).
  void setAboutHandler(std::function<void()> handler) { aboutHandler_ = std::move(handler); }
  // How long a search or copy runs before its progress dialog appears.
  void setProgressDelay(std::chrono::milliseconds delay) { progressDelay_ = delay; }
  // The largest clipboard text a copy builds before it gives up with a message.
  void setCopyLimit(uint64_t bytes) { copyLimit_ = bytes; }

  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Builds the window's content; runs once, before the window is first shown.
  void initDialog();
  // Command and control handlers.
  void onFileOpen();
  void onOpenFolder();
  // Flag, Unflag and Keep: the field and the Containing text, with a progress dialog.
  void onFlagCommand(pelmora::LongCommand command);
  void onFlaggedOnlyClicked();
  void onCopy();
  void onRecentFile(int slot);
  void onExport();
  void onOpenFlags();
  void onSaveFlagsAs();
  void onSelectAll();
  void onFind();
  void onGoTo();
  // Asks for the record's note and hands the answer to the session.
  void askNote(const pelmora::NotePrompt& prompt);
  // Runs Go to for `target` as the Go To dialog does once accepted.
  void goTo(const QString& target);
  void onCellDoubleClicked(int64_t row, int column);
  // The control with this id (the "controlId" property), or null.
  QWidget* control(int controlId) const;
  const pelmora::LogSession& session() const { return window_.Session(); }
  // Shows everything a command's answer says the window must now show.
  void applyUpdate(const pelmora::WindowUpdate& update);

  void buildMenus();
  void buildEncodingMenu(QMenu* view);
  // What the menu command with this number does.
  std::function<void()> handlerOf(int commandId);
  void createControls();
  void fillFieldCombo();
  void RestoreWindowPlacement();
  void SaveWindowPlacement();
  void RebuildRecentMenu();
  void layoutFrame();
  void stretchList();
  void onTimelineToggled(bool shown);
  void keepRoomForTheStrip();
  void onTopValues();
  void refreshStatus();
  void rowChosenByHand();
  void showMessage(const QString& text);
  void startSearchText(const QString& text);
  // Makes the control of the table entry at its place, with its label (the list is made before).
  QWidget* addControl(const pelmora::ControlSpec& entry);
  // What a click on the push button with this number does.
  std::function<void()> buttonHandlerOf(int controlId);

  std::vector<std::string> startPaths_;
  DialogUnits units_;
  bool initialised_ = false;

  pelmora::WindowSession window_;

  QMenuBar* menuBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* recentSeparator_ = nullptr;
  QAction* exitSeparator_ = nullptr;
  QWidget* client_ = nullptr;
  RecordListView* list_ = nullptr;
  QComboBox* fieldCombo_ = nullptr;
  QLineEdit* containingEdit_ = nullptr;
  QCheckBox* flaggedOnlyCheck_ = nullptr;
  QCheckBox* unflaggedOnlyCheck_ = nullptr;
  StatusBarPanel* status_ = nullptr;
  QString lastGoTo_;
  LiveLogDriver* live_ = nullptr;
  QAction* followAction_ = nullptr;
  QAction* timelineAction_ = nullptr;
  TimelineStripView* timeline_ = nullptr;
  TopValuesDialog* topValues_ = nullptr;
  QSize leastSize_;  // the least window size without the strip
  int listTop_ = 0;  // where the design puts the list; the strip, when shown, takes its top
  // View > Encoding, one checkable action per command of the submenu.
  std::vector<QAction*> encodingActions_;

  PlacementKeeper* placement_ = nullptr;
  std::function<void()> aboutHandler_;
  std::chrono::milliseconds progressDelay_{500};
  uint64_t copyLimit_;
};
