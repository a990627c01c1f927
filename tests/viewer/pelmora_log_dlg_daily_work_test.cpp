// Daily work in the window: the keys and menu mnemonics, Go to, F3, the flag cursor following a
// row chosen by hand, the status bar, export, drag and drop, the column header, File > Open's
// folder.

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>

#include "pelmora_log_dlg_test_support.h"
#include "viewer/column_header_controller.h"
#include "viewer/status_bar_panel.h"

using namespace dlg_test;

// Each test opens the sample log in a fresh window, working through its keys, menus, status bar,
// export, drag and drop, and column header.
class PelmoraLogDlgDailyWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    samplePath_ = QDir(environment_.path()).filePath("sample.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
  }

  void init() {
    dlg_ = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg_);
  }

  void cleanup() { dlg_.reset(); }

  void menusCarryMnemonicsAndKeys() {
    // Each command must carry its shortcut and, as checked below, a mnemonic ampersand.
    const std::vector<std::pair<int, QKeySequence>> keys = {
        {command_id::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {command_id::kFileExport, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {command_id::kEditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {command_id::kEditSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {command_id::kEditFind, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {command_id::kGoTo, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {command_id::kNextFlaggedAfterFocus, QKeySequence(Qt::Key_F3)},
        {command_id::kPreviousFlaggedBeforeFocus, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {command_id::kHelpContents, QKeySequence(Qt::Key_F1)},
        {command_id::kViewFollow, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {command_id::kViewReload, QKeySequence(Qt::Key_F5)},
    };
    for (const auto& [id, key] : keys) {
      QAction* action = Command(*dlg_, id);
      QVERIFY2(action, qPrintable(QString::number(id)));
      QCOMPARE(action->shortcut(), key);
      QVERIFY2(action->text().contains('&'), qPrintable(action->text()));
    }
    QStringList titles;
    // The menu bar's top-level entries, in order.
    for (QAction* menu : dlg_->findChild<QMenuBar*>()->actions()) {
      titles << menu->text();
    }
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Help"}));
    QCOMPARE(Command(*dlg_, command_id::kExit)->text(), QString("E&xit"));
  }

  void ctrlFPutsTheCursorInTheContainingBox() {
    ContainingEdit(*dlg_)->setText("old text");
    List(*dlg_)->setFocus();
    QTest::keyClick(List(*dlg_), Qt::Key_F, Qt::ControlModifier);
    // The focus moves to the box with all its old text selected.
    QVERIFY(ContainingEdit(*dlg_)->hasFocus());
    QCOMPARE(ContainingEdit(*dlg_)->selectedText(), QString("old text"));
  }

  void ctrlASelectsEveryRowInTheList() {
    List(*dlg_)->setFocus();
    QTest::keyClick(List(*dlg_), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(List(*dlg_)->selectedRowCount(), 30u);
    // The status line counts all records, the flagged ones and the selected ones.
    QCOMPARE(Status(*dlg_)->countsText(),
             QString::fromUtf8("30 records \xC2\xB7 0 flagged \xC2\xB7 30 selected"));
  }

  void statusBarTellsCountsFocusAndTheSearchResult() {
    Search(*dlg_, 3, "135");  // Event Id 135: records 4 and 10
    QVERIFY(Status(*dlg_)->resultText().startsWith("2 records matched Event Id '135' in "));
    Search(*dlg_, 6, "nothing like this");
    // A search that matches nothing does not clear earlier flags: the two from event 135 are still
    // counted.
    QVERIFY(Status(*dlg_)->resultText().startsWith("0 records matched Description 'nothing"));
    QVERIFY(Status(*dlg_)->countsText().contains(QString::fromUtf8("2 flagged")));
    // GoTo returns an empty string on success. Record 12 lies 12 s after 1970-01-01 00:00:00.
    QVERIFY(GoTo(*dlg_, "12").isEmpty());
    QCOMPARE(Status(*dlg_)->focusText(),
             QString::fromUtf8("Record 12 \xC2\xB7 1970-01-01 00:00:12"));
  }

  void anUnopenableLogIsExplainedInTheStatusBar() {
    const QString missing = QDir(environment_.path()).filePath("gone.pmlog");
    ModalCloser closer([](QWidget* modal) { modal->close(); });
    // The missing file brings up a modal, which the closer shuts, and the status bar keeps the
    // reason.
    dlg_->OpenLogFile(missing.toStdString());
    QTRY_VERIFY(closer.seen());
    QVERIFY(Status(*dlg_)->resultText().startsWith("Cannot open " + missing + ": "));
  }

  void goToARecordOrATime() {
    // In the sample, record n is at n seconds, so 00:00:17 selects record 17.
    QVERIFY(GoTo(*dlg_, "00:00:17").isEmpty());
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{17});
    QCOMPARE(List(*dlg_)->focusRow(), 17);
    // The # prefix makes the text a record number.
    QVERIFY(GoTo(*dlg_, "#3").isEmpty());
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{3});
    // A text that names no record or time keeps the dialog open with the reason; nothing moves.
    QVERIFY(GoTo(*dlg_, "tomorrow").contains("'tomorrow' is no record number"));
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{3});
  }

  void ctrlGAsksWhereToGo() {
    ModalCloser closer([](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>("goToTarget");
      QVERIFY(edit);
      QTest::keyClicks(edit, "25");
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(List(*dlg_), Qt::Key_G, Qt::ControlModifier);
    // QTRY waits for the dialog, which may appear after keyClick returns.
    QTRY_VERIFY(closer.seen());
    QTRY_COMPARE(SelectedRows(*dlg_), std::vector<int64_t>{25});
  }

  void f3StepsFromTheFocusedRow() {
    Search(*dlg_, 7, "");  // flags {4, 10, 25}
    QVERIFY(GoTo(*dlg_, "11").isEmpty());
    // From record 11, F3 goes forward to the next flag, 25. Each Shift+F3 then steps back, 10 then
    // 4, and at 4 there is nothing earlier, so it stays.
    QTest::keyClick(List(*dlg_), Qt::Key_F3);
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{25});
    QTest::keyClick(List(*dlg_), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{10});
    QTest::keyClick(List(*dlg_), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{4});
    QTest::keyClick(List(*dlg_), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{4});  // nothing before: stays
  }

  void theArrowButtonsContinueFromARowClicked() {
    Search(*dlg_, 7, "");  // flags {4, 10, 25}
    RecordListView* list = List(*dlg_);
    const QRect row12 = list->visualRowRect(12);
    // A mouse click, not GoTo, sets the focused row the arrow buttons continue from.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row12.center());
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{12});
    Button(*dlg_, control_id::kNextFlagged)->click();
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{25});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRowRect(12).center());
    // After the same click on 12, previous gives 10, not the flag before 25.
    Button(*dlg_, control_id::kPreviousFlagged)->click();
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>{10});
  }

  void exportWritesTheChosenRecords() {
    Search(*dlg_, 7, "");  // flags {4, 10, 25}
    const QString target = QDir(environment_.path()).filePath("flags.csv");
    ModalCloser closer([&target](QWidget* modal) {
      // With flags set, the flagged choice is preselected and names its count; the default file
      // name is derived from the log's name.
      QVERIFY(modal->findChild<QRadioButton*>("exportFlagged")->isChecked());
      QVERIFY(modal->findChild<QRadioButton*>("exportFlagged")->text().contains("(3)"));
      auto* path = modal->findChild<QLineEdit*>("exportPath");
      QVERIFY(path->text().endsWith("sample-flagged.csv"));
      path->setText(target);
      qobject_cast<QDialog*>(modal)->accept();
    });
    QTest::keyClick(List(*dlg_), Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(closer.seen());
    QFile file(target);
    QTRY_VERIFY(file.exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting on LF yields 5 pieces: the header, three records and an empty piece after the
    // final CR LF.
    QCOMPARE(lines.size(), 5);  // header, three records, nothing after the last CR LF
    // Each row starts with the record number, then the quoted ISO time and the quoted clock time.
    QVERIFY(lines[1].startsWith("4,\"1970-01-01T00:00:04\",\"00:00:04\","));
    QVERIFY(lines[3].startsWith("25,"));
    QVERIFY(Status(*dlg_)->resultText().startsWith("Exported 3 records to " + target));
  }

  // A read-only file is asked for as such, and Yes replaces it.
  void exportAsksBeforeReplacingAReadOnlyFile() {
    const QString target = QDir(environment_.path()).filePath("kept.csv");
    {
      // The inner scope closes the file before its permissions are changed.
      QFile old(target);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    // Only read bits remain, so the file is read-only.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QString question;
    std::unique_ptr<ModalCloser> answer;
    ModalCloser closer([&](QWidget* modal) {
      modal->findChild<QRadioButton*>("exportAll")->setChecked(true);
      modal->findChild<QLineEdit*>("exportPath")->setText(target);
      // The second closer is armed inside the first callback, so it is waiting when the read-only
      // question appears after accept.
      answer = std::make_unique<ModalCloser>([&question](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        QVERIFY(message);
        question = message->text();
        message->button(QMessageBox::Yes)->click();
      });
      qobject_cast<QDialog*>(modal)->accept();
    });
    QTest::keyClick(List(*dlg_), Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(closer.seen());
    QTRY_VERIFY(answer && answer->seen());
    QCOMPARE(question, target + " is read-only.\nDo you want to replace it?");
    QFile file(target);
    // Anything over the three bytes of "old" shows the file was replaced.
    QTRY_VERIFY(file.size() > 3);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 32 pieces are the header, thirty records and the empty piece after the last CR LF.
    QCOMPARE(file.readAll().split('\n').size(), 32);  // header, thirty records, the last CR LF
  }

  void aDroppedLogOpens() {
    const QString other = QDir(environment_.path()).filePath("dropped.pmlog");
    QVERIFY(WriteLog(other, {SampleRecords()[1], SampleRecords()[2]}));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(other)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg_.get(), &enter);
    // The window must accept the drag enter, or the drop would not reach it.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg_.get(), &drop);
    // The title changes to the dropped file's name once it opens, and the window then holds its
    // two records.
    QTRY_COMPARE(dlg_->windowTitle(), QString("dropped.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg_)->itemCount(), 2u);
  }

  void fileOpenStartsInTheLogsFolder() {
    QString directory;
    ModalCloser closer([&directory](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        // Only a file dialog gives a folder; any other modal leaves directory empty, and the
        // comparison then fails.
        directory = dialog->directory().absolutePath();
      }
      qobject_cast<QDialog*>(modal)->reject();
    });
    Command(*dlg_, command_id::kFileOpen)->trigger();
    QVERIFY(closer.seen());
    QCOMPARE(directory, QFileInfo(samplePath_).absolutePath());
  }

  void columnsFitAreHiddenAndRemembered() {
    QHeaderView* header = List(*dlg_)->header();
    const int ip = int(pelmora::ListColumn::kIpAddress);
    // The IP column starts wide enough for the widest dotted address.
    QVERIFY(header->sectionSize(ip) >=
            List(*dlg_)->fontMetrics().horizontalAdvance("255.255.255.255"));
    // Fitting the description column sizes it to its texts.
    dlg_->findChild<ColumnHeaderController*>()->fitColumn(int(pelmora::ListColumn::kDescription));
    const int fitted = header->sectionSize(int(pelmora::ListColumn::kDescription));
    QVERIFY2(fitted < 400, qPrintable(QString::number(fitted)));  // the texts are short
    QVERIFY(fitted >= List(*dlg_)->fontMetrics().horizontalAdvance("Spam from mailer"));
    dlg_->findChild<ColumnHeaderController*>()->setColumnShown(int(pelmora::ListColumn::kObject),
                                                               false);
    QVERIFY(header->isSectionHidden(int(pelmora::ListColumn::kObject)));

    dlg_.reset();  // the widths are stored as the window goes
    dlg_ = ShowWindow(samplePath_.toStdString());
    header = List(*dlg_)->header();
    // The reopened window restores the fitted width and the hidden column from what was stored.
    QCOMPARE(header->sectionSize(int(pelmora::ListColumn::kDescription)), fitted);
    QVERIFY(header->isSectionHidden(int(pelmora::ListColumn::kObject)));
    dlg_->findChild<ColumnHeaderController*>()->setColumnShown(int(pelmora::ListColumn::kObject),
                                                               true);
    QVERIFY(!header->isSectionHidden(int(pelmora::ListColumn::kObject)));
  }

 private:
  QTemporaryDir environment_;
  QString samplePath_;
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

QTEST_MAIN(PelmoraLogDlgDailyWorkTest)
#include "pelmora_log_dlg_daily_work_test.moc"
