// The main window's controls and layout, and every way of opening a file that does not go through
// the recent-files menu.

#include <sys/stat.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "pelmora_log_dlg_test_support.h"
#include "settings/recent_files.h"

using namespace dlg_test;

// There is no init here: each test opens its own window, many with an empty path so that no log is
// shown. Two temporary directories keep the private environment apart from the log files the tests
// write and open.
class PelmoraLogDlgOpenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    QVERIFY(logs_.isValid());
    // The blank in "a b.pmlog" is what the blank-path test relies on. The second log holds only
    // the first two sample records, so a count of 2 tells it apart from the 30-record sample.
    samplePath_ = QDir(logs_.path()).filePath("a b.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
    secondPath_ = QDir(logs_.path()).filePath("second.pmlog");
    QVERIFY(WriteLog(secondPath_, {SampleRecords()[0], SampleRecords()[1]}));
  }

  void controlsHaveTheirTextsAndNumbers() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QString("PelmoraLog"));
    // The record list must be a RecordListView, not another widget placed under that id.
    QVERIFY(qobject_cast<RecordListView*>(Control(*dlg, control_id::kRecordList)));
    const std::vector<std::pair<int, QString>> buttons = {
        {control_id::kFlagButton, "Flag"},
        {control_id::kUnflagButton, "Unflag"},
        {control_id::kKeepButton, "Keep"},
        {control_id::kFlaggedOnlyCheck, "Show Flagged Items Only"},
        {control_id::kUnflaggedOnlyCheck, "Show Unflagged Only"},
        {control_id::kFirstFlagged, "|<"},
        {control_id::kPreviousFlagged, "<"},
        {control_id::kNextFlagged, ">"},
        {control_id::kLastFlagged, ">|"},
        {control_id::kClearFlags, "Clear Flags"}};
    // QVERIFY2 puts the control id in its message, so a missing button can be told from the
    // others.
    for (const auto& [id, text] : buttons) {
      QAbstractButton* button = Button(*dlg, id);
      QVERIFY2(button, qPrintable(QString::number(id)));
      // The text as shown: '&' only marks the mnemonic.
      QCOMPARE(button->text().remove(QLatin1Char('&')), text);
    }
    // The Flag button is the default one, so Enter in the dialog presses it.
    QVERIFY(qobject_cast<QPushButton*>(Button(*dlg, control_id::kFlagButton))->isDefault());
    QVERIFY(qobject_cast<QCheckBox*>(Button(*dlg, control_id::kFlaggedOnlyCheck)));
    // Labels are gathered from the whole window and stripped of '&', so their mnemonics do not
    // change the texts that are compared.
    QStringList labels;
    for (const QLabel* label : dlg->findChildren<QLabel*>()) {
      labels << label->text().remove(QLatin1Char('&'));
    }
    QVERIFY(labels.contains("Flag :"));
    QVERIFY(labels.contains("Containing"));

    QComboBox* combo = FieldCombo(*dlg);
    // The combo's index order is the field number the other tests pass to Search: 3 is Event Id, 6
    // is Description and 7 is UbeBlock Reject/Delete.
    QCOMPARE(combo->count(), 8);
    const QStringList fields = {
        "All Entries", "Thread Id", "Object Id",   "Event Id",
        "IP Address",  "MessageId", "Description", "UbeBlock Reject/Delete"};
    for (int i = 0; i < fields.size(); ++i) {
      QCOMPARE(combo->itemText(i), fields[i]);
    }
    // A new window starts on Description with an empty Containing box, and the record list holds
    // the focus.
    QCOMPARE(combo->currentIndex(), 6);
    QVERIFY(ContainingEdit(*dlg)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), Control(*dlg, control_id::kRecordList));
  }

  void menusCarryTheirCommands() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QMenuBar* bar = dlg->findChild<QMenuBar*>();
    QVERIFY(bar);
    QStringList titles;
    // Menu titles are read with their '&', so a missing mnemonic fails the comparison.
    for (const QAction* menu : bar->actions()) {
      titles << menu->text();
    }
    // Every menu and command carries a mnemonic, so the menus work from the keyboard alone.
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Help"}));
    QCOMPARE(Command(*dlg, command_id::kFileOpen)->text(), QString("&Open ..."));
    QCOMPARE(Command(*dlg, command_id::kEditCopy)->text(), QString("&Copy"));
    QCOMPARE(Command(*dlg, command_id::kHelpAbout)->text(), QString("&About PelmoraLog..."));
    // A fresh installation: "Open ...", "Open Folder...", "Export...", "Open Flags..." and
    // "Save Flags As..." after a separator, the separators around the (empty) recent files,
    // "Exit".
    QCOMPARE(FileMenu(*dlg)->actions().size(), 9);
    QCOMPARE(FileMenu(*dlg)->actions()[1], Command(*dlg, command_id::kFileOpenFolder));
    QCOMPARE(FileMenu(*dlg)->actions()[2], Command(*dlg, command_id::kFileExport));
    QVERIFY(FileMenu(*dlg)->actions()[3]->isSeparator());
    QCOMPARE(FileMenu(*dlg)->actions()[4], Command(*dlg, command_id::kFileOpenFlags));
    QCOMPARE(FileMenu(*dlg)->actions()[5], Command(*dlg, command_id::kFileSaveFlagsAs));
    QVERIFY(FileMenu(*dlg)->actions()[6]->isSeparator());
    QVERIFY(FileMenu(*dlg)->actions()[7]->isSeparator());
    QCOMPARE(FileMenu(*dlg)->actions()[8], Command(*dlg, command_id::kExit));
    QCOMPARE(Command(*dlg, command_id::kFileOpenFolder)->text(), QString("Open Fol&der..."));
    QCOMPARE(Command(*dlg, command_id::kFileOpenFlags)->text(), QString("Open &Flags..."));
    QCOMPARE(Command(*dlg, command_id::kFileSaveFlagsAs)->text(), QString("Save Flags &As..."));
    QCOMPARE(Command(*dlg, command_id::kExit)->text(), QString("E&xit"));
    // Copy uses the platform's standard Copy key sequence rather than a fixed key.
    QCOMPARE(Command(*dlg, command_id::kEditCopy)->shortcut(), QKeySequence(QKeySequence::Copy));
  }

  // Tab follows the layout, as the session's control table lists it; the list has the focus.
  void tabOrderFollowsTheLayout() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QCOMPARE(QApplication::focusWidget(), Control(*dlg, control_id::kRecordList));
    std::vector<int> order;
    // The expected order comes from the session's control table, so a change to that table changes
    // what this test demands.
    for (const pelmora::ControlSpec& control : pelmora::kControlsInTabOrder) {
      order.push_back(control.id);
    }
    // Each pair of neighbours in the table is checked by walking the focus chain from the first
    // control until the second one.
    for (std::size_t i = 1; i < order.size(); ++i) {
      QWidget* from = Control(*dlg, order[i - 1]);
      QWidget* to = Control(*dlg, order[i]);
      QWidget* next = from->nextInFocusChain();
      // Widgets that take no Tab focus are skipped. The walk also stops if it comes back to the
      // first control, so a control missing from the chain fails the check instead of looping for
      // ever.
      while (next != to && next != from && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
      }
      QVERIFY2(next == to, qPrintable(QString("after %1").arg(order[i - 1])));
    }
  }

  // Alt with a mnemonic reaches each control from the list, instead of typing into Containing;
  // window keys a text box does not need run their commands from Containing.
  void mnemonicsAndWindowKeysWorkWhereverTheFocusIs() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    auto* check = qobject_cast<QCheckBox*>(Button(*dlg, control_id::kFlaggedOnlyCheck));
    // Alt+S from the list checks the flagged-only box; QTRY_VERIFY polls until the check shows.
    QTest::keyClick(List(*dlg), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(check->isChecked());
    // Alt+L moves the focus to the field combo, and Alt+N from there moves it to Containing.
    QTest::keyClick(List(*dlg), Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Control(*dlg, control_id::kFieldCombo));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QWidget* containing = Control(*dlg, control_id::kContainingEdit);
    QCOMPARE(QApplication::focusWidget(), containing);
    // Containing is still empty, so none of the mnemonic letters was typed into it.
    QVERIFY(qobject_cast<QLineEdit*>(containing)->text().isEmpty());
    QAction* follow = Command(*dlg, command_id::kViewFollow);
    QVERIFY(!follow->isChecked());
    // Ctrl+Shift+F still turns View > Follow on while the focus is in Containing.
    QTest::keyClick(containing, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(follow->isChecked());
  }

  void controlsArePlacedInDialogUnits() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    // Every expected geometry is worked out from the window's font through DialogUnits, so the
    // checks hold at any font size.
    const DialogUnits units(dlg->font());
    // Each rectangle is x, y, width and height in dialog units; for example, the Flag button sits
    // at 304, 7 and is 46 by 14 units.
    QCOMPARE(Control(*dlg, control_id::kFlagButton)->geometry(), units.toPixels(304, 7, 46, 14));
    QCOMPARE(Control(*dlg, control_id::kKeepButton)->geometry(), units.toPixels(402, 7, 46, 14));
    QCOMPARE(Control(*dlg, control_id::kLastFlagged)->geometry(), units.toPixels(339, 23, 20, 14));
    QCOMPARE(Control(*dlg, control_id::kContainingEdit)->geometry(),
             units.toPixels(196, 7, 104, 14));
    // The check box may grow to fit its text, but never under the navigation buttons.
    const QWidget* check = Control(*dlg, control_id::kFlaggedOnlyCheck);
    // Only the check box's position is fixed. Its width may exceed the design's 104 units, but its
    // right edge must stay left of the First button.
    QCOMPARE(check->pos(), units.toPixels(151, 25, 104, 10).topLeft());
    QVERIFY(check->width() >= units.toPixels(151, 25, 104, 10).width());
    QVERIFY(check->geometry().right() < Control(*dlg, control_id::kFirstFlagged)->x());
    // The template is 606 x 314 units below the menu bar; the list keeps its left and top.
    const QWidget* list = Control(*dlg, control_id::kRecordList);
    // (or the screen's width, where the screen is narrower: the test screen is 800 pixels wide).
    const QSize design = units.toPixels(QSize(606, 314));
    // The client width is the design width or the available screen width, whichever is smaller;
    // the height is always the design's 314 units.
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    QCOMPARE(list->parentWidget()->width(), std::min(design.width(), screenWidth));
    QCOMPARE(list->parentWidget()->height(), design.height());
    // The timeline strip takes the list's place in the design; the list starts below it.
    const QWidget* strip = Control(*dlg, control_id::kTimelineStrip);
    QCOMPARE(strip->pos(), units.toPixels(7, 45, 1, 1).topLeft());
    QCOMPARE(strip->width(), list->width());
    QCOMPARE(list->pos(), QPoint(strip->x(), strip->y() + strip->height() + units.toPixelsY(2)));
  }

  void listKeepsEqualMarginsWhenResized() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    // The last of the three sizes is the window's least size, so the margins are also checked
    // where the list is smallest.
    for (const QSize size : {QSize(900, 700), QSize(1300, 500), dlg->minimumSize()}) {
      dlg->resize(size);
      // QTRY_COMPARE waits, because a top-level resize may take effect only once events are
      // processed.
      QTRY_COMPARE(dlg->size(), size);
      const QWidget* list = Control(*dlg, control_id::kRecordList);
      const QWidget* client = list->parentWidget();
      const int left = list->x();
      // The right margin and the bottom margin must both equal the list's left margin, its
      // distance from the client's left edge.
      QCOMPARE(client->width() - (list->x() + list->width()), left);
      QCOMPARE(client->height() - (list->y() + list->height()), left);
      QVERIFY(list->height() > 0);
    }
  }

  // Narrower or lower than its least client size the window does not go, so every control stays
  // inside it, down to the last ones of each row.
  void windowKeepsItsLeastSize() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    const DialogUnits units(dlg->font());
    const QWidget* list = Control(*dlg, control_id::kRecordList);
    const QWidget* client = list->parentWidget();
    // 30 by 20 pixels is far below the least size, so the window must stop at minimumSize.
    dlg->resize(QSize(30, 20));
    QTRY_COMPARE(dlg->size(), dlg->minimumSize());
    // The timeline strip (and its gap) comes on top of the least room of the design.
    const QWidget* strip = Control(*dlg, control_id::kTimelineStrip);
    // The least client size is kMinimumClientDu turned into pixels, plus the height from the
    // strip's top to the list's top.
    QCOMPARE(client->size(), units.toPixels(QSize(pelmora::kMinimumClientDu.width,
                                                  pelmora::kMinimumClientDu.height)) +
                                 QSize(0, list->y() - strip->y()));
    // These are the last controls of their rows; each must lie wholly inside the client area and
    // stay visible.
    for (const int id :
         {control_id::kClearFlags, control_id::kLastFlagged, control_id::kFlagButton,
          control_id::kUnflagButton, control_id::kKeepButton, control_id::kContainingEdit}) {
      const QWidget* control = Control(*dlg, id);
      QVERIFY2(client->rect().contains(control->geometry()), qPrintable(QString::number(id)));
      QVERIFY(control->isVisible());
    }
    // A smaller size asked for later is refused as well.
    dlg->resize(dlg->minimumSize() - QSize(1, 1));
    QCOMPARE(dlg->size(), dlg->minimumSize());
  }

  void startPathWithABlankOpensThePath() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    // The title is the file name followed by the program name. The 30 rows and the text of row 12
    // show that the whole path, blank included, was read as one file.
    QCOMPARE(dlg->windowTitle(), QString("a b.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 30u);
    QCOMPARE(Model(*dlg)->cellText(12, int(pelmora::ListColumn::kDescription)),
             QString("Delivered to box"));
    // Opening a file puts its path in the first recent-files slot.
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)), samplePath_);
  }

  void startPathWithADoubleQuoteOpensThatFile() {
    // A file of that name exists beside one whose name lacks the quote; the quote is the user's.
    const QString quoted = QDir(logs_.path()).filePath("a\"b.pmlog");
    // "a\"b.pmlog" holds one record and "ab.pmlog" holds two, so a single row proves that the
    // quoted name was opened as given.
    QVERIFY(WriteLog(quoted, {SampleRecords()[0]}));
    QVERIFY(WriteLog(QDir(logs_.path()).filePath("ab.pmlog"),
                     {SampleRecords()[0], SampleRecords()[1]}));
    const auto dlg = ShowWindow(quoted.toStdString());
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QString("a\"b.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 1u);
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)), quoted);
  }

  // Each path that cannot be opened as a log: the window says why, keeps the log it shows and
  // leaves the recent files alone.
  void aPathThatCannotBeOpenedSaysWhyAndKeepsTheLogShown() {
    // A directory with a log's name, a file its owner may not read and a named pipe each fail in
    // their own way; a missing path is one more case.
    const QString directory = QDir(logs_.path()).filePath("folder.pmlog");
    QVERIFY(QDir().mkpath(directory));
    const QString unreadable = QDir(logs_.path()).filePath("locked.pmlog");
    QVERIFY(WriteLog(unreadable, SampleRecords()));
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    // The owner may only write the file. When the test runs as root the read still succeeds, so
    // the Permission denied case is added only when the file really cannot be read.
    const bool rootReadsAnyway = QFile(unreadable).open(QIODevice::ReadOnly);
    const QString fifo = QDir(logs_.path()).filePath("pipe.pmlog");
    QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    // The second log is opened first, so each failure can be seen to leave its title and its two
    // rows in place.
    const auto dlg = ShowWindow(secondPath_.toStdString());
    QVERIFY(dlg);
    // The recent files are read once here and compared after each failed open.
    const auto recentBefore = pelmora::ReadRecentFileSlots();
    struct Case {
      QString path;
      QString reason;
    };
    std::vector<Case> cases = {{QDir(logs_.path()).filePath("gone.pmlog"), "No such file"},
                               {directory, "Is a directory"},
                               {fifo, "not a regular file"}};
    if (!rootReadsAnyway) {
      cases.push_back({unreadable, "Permission denied"});
    }
    for (const Case& c : cases) {
      QString message;
      // The message box text is taken from its label through Qt's object name qt_msgbox_label, and
      // the box is then closed so that OpenLogFile can return.
      ModalCloser closer([&message](QWidget* modal) {
        message = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        modal->close();
      });
      // OpenLogFile shows its message box before it returns, so seen() can be checked right after
      // the call.
      dlg->OpenLogFile(c.path.toStdString());
      QVERIFY2(closer.seen(), qPrintable(c.path));
      // The message must contain both the path and the reason; the reason is only part of the
      // text.
      QVERIFY2(message.contains(c.path) && message.contains(c.reason), qPrintable(message));
      QCOMPARE(dlg->windowTitle(), QString("second.pmlog PelmoraLog"));
      QCOMPARE(Model(*dlg)->itemCount(), 2u);
      // A failed open must not add the path to the recent files.
      QVERIFY(pelmora::ReadRecentFileSlots() == recentBefore);
    }
  }

  // Here the missing file is the start path, and its message box appears only once the window
  // shows, so QTRY_VERIFY waits for it.
  void aMissingPathOnTheCommandLineIsReportedOnceTheWindowShows() {
    const QString missing = QDir(logs_.path()).filePath("gone.pmlog");
    const auto recentBefore = pelmora::ReadRecentFileSlots();
    QString message;
    ModalCloser closer([&message](QWidget* modal) {
      message = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
      modal->close();
    });
    const auto dlg = ShowWindow(missing.toStdString());
    QVERIFY(dlg);
    QTRY_VERIFY(closer.seen());
    QVERIFY(message.contains("gone.pmlog"));
    QCOMPARE(dlg->windowTitle(), QString("PelmoraLog"));
    // No log is shown after the failure: the title is plain and there are no rows.
    QCOMPARE(Model(*dlg)->itemCount(), 0u);
    QVERIFY(pelmora::ReadRecentFileSlots() == recentBefore);
  }

  void aRelativePathIsRememberedAbsolute() {
    const QString previous = QDir::currentPath();
    // The current directory is now the logs directory, so "./sub/../second.pmlog" names
    // second.pmlog by a detour, and sub must exist for that detour.
    QVERIFY(QDir::setCurrent(QFileInfo(secondPath_).absolutePath()));
    QVERIFY(QDir().mkpath("sub"));
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    dlg->OpenLogFile("./sub/../second.pmlog");
    // The old directory is restored before any check, because a failed QCOMPARE returns from the
    // test at once and would leave it changed for later tests.
    QDir::setCurrent(previous);
    QCOMPARE(dlg->windowTitle(), QString("second.pmlog PelmoraLog"));
    // The recent-files slot holds the absolute path, without the "./sub/.." part.
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)),
             QFileInfo(secondPath_).absoluteFilePath());
  }

  void emptyStartPathOpensNothing() {
    // The sample becomes the first recent file before the window opens. An empty start path must
    // still open nothing and must leave that slot as it was.
    pelmora::AddRecentFile(samplePath_.toStdString());
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QString("PelmoraLog"));
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)), samplePath_);
  }

  void openingAnotherFileLeavesFlaggedOnlyMode() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    // Field 3 with "135" flags two records, so the flagged view has 2 rows. The search controls
    // are then set to other values, which opening a file must not reset.
    Search(*dlg, 3, "135");
    QTest::mouseClick(Button(*dlg, control_id::kFlaggedOnlyCheck), Qt::LeftButton);
    QVERIFY(FlaggedOnlyChecked(*dlg));
    QCOMPARE(Model(*dlg)->itemCount(), 2u);
    FieldCombo(*dlg)->setCurrentIndex(2);
    ContainingEdit(*dlg)->setText("kept");

    // Opening the second log clears the flags and turns flagged-only off; its 2 rows are the whole
    // of that file.
    dlg->OpenLogFile(secondPath_.toStdString());
    QVERIFY(!FlaggedOnlyChecked(*dlg));
    QVERIFY(!Button(*dlg, control_id::kFlaggedOnlyCheck)->isChecked());
    QCOMPARE(Model(*dlg)->itemCount(), 2u);
    QVERIFY(Flags(*dlg).empty());
    QCOMPARE(dlg->windowTitle(), QString("second.pmlog PelmoraLog"));
    // The search controls keep what they show.
    QCOMPARE(FieldCombo(*dlg)->currentIndex(), 2);
    QCOMPARE(ContainingEdit(*dlg)->text(), QString("kept"));
  }

  void fileOpenDialogOpensTheChosenFile() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QStringList filters;
    // mode starts as AnyFile so that the comparison below proves the value was read from the
    // dialog.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    ModalCloser chooser([&](QWidget* modal) {
      auto* fileDialog = qobject_cast<QFileDialog*>(modal);
      if (fileDialog == nullptr) {
        modal->close();  // a failed check must not leave the test waiting on a modal window
        QFAIL("the modal window is not a file dialog");
      }
      filters = fileDialog->nameFilters();
      mode = fileDialog->fileMode();
      // selectFile() leaves the file-name box alone while it has the focus, and the dialog then
      // takes its directory for the choice; typing the name, as a user does, avoids that race.
      fileDialog->setDirectory(QFileInfo(secondPath_).absolutePath());
      auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (nameEdit == nullptr) {
        fileDialog->reject();
        QFAIL("the file dialog has no file-name box");
      }
      nameEdit->setText(QFileInfo(secondPath_).fileName());
      static_cast<QDialog*>(fileDialog)->accept();  // public there; runs the file dialog's checks
      if (fileDialog->isVisible()) {
        fileDialog->reject();  // never leave the test waiting on an open dialog
        QFAIL("the file dialog did not accept the typed file name");
      }
    });
    // File > Open runs the file dialog modally; the closer answers it before trigger returns.
    Command(*dlg, command_id::kFileOpen)->trigger();
    QVERIFY(chooser.seen());
    // The dialog offers log files first and all files second.
    QCOMPARE(filters, QStringList({"Pelmora Log Files (*.pmlog)", "All Files (*)"}));
    QCOMPARE(mode, QFileDialog::ExistingFiles);  // several files open as one list
    QCOMPARE(dlg->windowTitle(), QString("second.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 2u);
  }

  void cancelledFileOpenChangesNothing() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 3, "135");
    // Rejecting the dialog cancels File > Open, so the title, the 30 rows and the search's flags 4
    // and 10 must all stay.
    ModalCloser canceller([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    Command(*dlg, command_id::kFileOpen)->trigger();
    QVERIFY(canceller.seen());
    QCOMPARE(dlg->windowTitle(), QString("a b.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 30u);
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({4, 10}));
  }

  void escapeKeepsTheWindowAndItsFlags() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 3, "135");
    // Escape is sent to the window, the record list and Containing in turn; the casts give the
    // initializer list a single element type.
    for (QWidget* target :
         {static_cast<QWidget*>(dlg.get()), Control(*dlg, control_id::kRecordList),
          static_cast<QWidget*>(ContainingEdit(*dlg))}) {
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Escape);
    }
    // No Escape closes the window or clears the flags.
    QVERIFY(dlg->isVisible());
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({4, 10}));
  }

  void exitEndsTheWindow() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    // Exit hides the window and ends it as Rejected, as a cancelled dialog ends.
    Command(*dlg, command_id::kExit)->trigger();
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
  }

  void altF4EndsTheWindow() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    // Alt+F4 sent to the window hides it as well.
    QTest::keyClick(dlg.get(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!dlg->isVisible());
  }

 private:
  // Holds the private environment the tests run in.
  QTemporaryDir environment_;
  // Holds every log file the tests write, kept apart from the environment.
  QTemporaryDir logs_;
  QString samplePath_;
  QString secondPath_;
};

// QTEST_MAIN builds the application and runs each private slot; the .moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_MAIN(PelmoraLogDlgOpenTest)
#include "pelmora_log_dlg_open_test.moc"
