// Several logs in one window: File > Open with several files, File > Open Folder... and several
// files dropped reach the session as one list.

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

// These tests check that the window merges several logs into one list, whether they are chosen,
// opened as a folder, passed at start or dropped.
class PelmoraLogDlgSeveralLogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    QVERIFY(logs_.isValid());
    const QDir folder(logs_.path());
    // Greek and Turkish names: the paths cross the toolkit as UTF-8.
    firstPath_ = folder.filePath(QString::fromUtf8("\xCE\xB1-first.pmlog"));
    secondPath_ = folder.filePath(QString::fromUtf8("\xC4\xB1-second.pmlog"));
    // The first log has 2 records and the second has 3, so a merged list has 5 items.
    QVERIFY(WriteLog(firstPath_, {SampleRecords()[0], SampleRecords()[1]}));
    QVERIFY(WriteLog(secondPath_, {SampleRecords()[2], SampleRecords()[3], SampleRecords()[4]}));
  }

  void choosingSeveralFilesOpensThemAsOneList() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    ModalCloser chooser([&](QWidget* modal) {
      auto* fileDialog = qobject_cast<QFileDialog*>(modal);
      if (fileDialog == nullptr) {
        modal->close();
        QFAIL("the modal window is not a file dialog");
      }
      // The names typed below are bare file names, so they are resolved against this folder.
      fileDialog->setDirectory(logs_.path());
      auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (nameEdit == nullptr) {
        fileDialog->reject();
        QFAIL("the file dialog has no file-name box");
      }
      // Several names, each quoted, as the dialog itself writes a multiple choice.
      nameEdit->setText("\"" + QFileInfo(firstPath_).fileName() + "\" \"" +
                        QFileInfo(secondPath_).fileName() + "\"");
      // The cast calls the file dialog's accept through the public QDialog slot. Virtual dispatch
      // still runs the file dialog's own accept.
      static_cast<QDialog*>(fileDialog)->accept();
      // If the dialog is still visible, it rejected the typed names and would otherwise block the
      // test.
      if (fileDialog->isVisible()) {
        fileDialog->reject();
        QFAIL("the file dialog did not accept the typed names");
      }
    });
    Command(*dlg, command_id::kFileOpen)->trigger();
    QVERIFY(chooser.seen());
    QCOMPARE(Model(*dlg)->itemCount(), 5u);
    // Only the ending is checked: which file gets named first is tested in the folder cases.
    QVERIFY(dlg->windowTitle().endsWith(QString(" and 1 more PelmoraLog")));
  }

  void openFolderOpensEveryLogInIt() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    // The start value is not Directory, so the comparison below proves the command set the dialog
    // to choose folders.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    ModalCloser chooser([&](QWidget* modal) {
      auto* fileDialog = qobject_cast<QFileDialog*>(modal);
      if (fileDialog == nullptr) {
        modal->close();
        QFAIL("the modal window is not a file dialog");
      }
      mode = fileDialog->fileMode();
      fileDialog->setDirectory(logs_.path());
      auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (nameEdit == nullptr) {
        fileDialog->reject();
        QFAIL("the file dialog has no file-name box");
      }
      // The folder itself is typed as the choice, not a file inside it.
      nameEdit->setText(logs_.path());
      static_cast<QDialog*>(fileDialog)->accept();
      if (fileDialog->isVisible()) {
        fileDialog->reject();
        QFAIL("the file dialog did not accept the folder");
      }
    });
    Command(*dlg, command_id::kFileOpenFolder)->trigger();
    QVERIFY(chooser.seen());
    QCOMPARE(mode, QFileDialog::Directory);
    QCOMPARE(Model(*dlg)->itemCount(), 5u);
    // In the order of the names' bytes: dotless i (C4 B1) before alpha (CE B1).
    QCOMPARE(dlg->windowTitle(), QString::fromUtf8("\xC4\xB1-second.pmlog and 1 more PelmoraLog"));
  }

  // As the program starts on `pelmoralog A B`: one list, with the Log column while it lasts.
  void startPathsOpenAsOneListWithTheLogColumn() {
    // The second log is passed first, and the title names it first.
    const std::vector<std::string> paths{secondPath_.toStdString(), firstPath_.toStdString()};
    auto dlg = std::make_unique<CPelmoraLogDlg>(paths);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QCOMPARE(dlg->windowTitle(), QString::fromUtf8("\xC4\xB1-second.pmlog and 1 more PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 5u);
    constexpr int kLog = static_cast<int>(pelmora::ListColumn::kLog);
    QHeaderView* header = List(*dlg)->header();
    QCOMPARE(header->count(), pelmora::kListColumnCount);
    QVERIFY(!header->isSectionHidden(kLog));
    QVERIFY(header->sectionSize(kLog) > 0);
    QCOMPARE(header->model()->headerData(kLog, Qt::Horizontal).toString(), QString("Log"));
    // Row 0 comes from the first log even though that log was passed second.
    QCOMPARE(Model(*dlg)->cellText(0, kLog), QFileInfo(firstPath_).fileName());

    // Hidden from the header's menu, it stays hidden for the next set; one log never shows it.
    dlg->findChild<ColumnHeaderController*>()->setColumnShown(kLog, false);
    QVERIFY(header->isSectionHidden(kLog));
    dlg->findChild<ColumnHeaderController*>()->setColumnShown(kLog, true);
    QVERIFY(!header->isSectionHidden(kLog));
    // Opening a single log leaves only 2 records and hides the Log column.
    dlg->OpenLogFile(firstPath_.toStdString());
    QCOMPARE(Model(*dlg)->itemCount(), 2u);
    QVERIFY(header->isSectionHidden(kLog));
    // Passing the folder opens both logs again, and the column comes back.
    dlg->OpenLogFiles({logs_.path().toStdString()});
    QCOMPARE(Model(*dlg)->itemCount(), 5u);
    QVERIFY(!header->isSectionHidden(kLog));
  }

  void droppingSeveralFilesOpensThemAsOneList() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(secondPath_), QUrl::fromLocalFile(firstPath_)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &enter);
    // The window has to accept the drag enter, or the drop would not be delivered.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &drop);
    // The drop may be handled after the event returns, so the title is polled.
    QTRY_COMPARE(dlg->windowTitle(),
                 QString::fromUtf8("\xC4\xB1-second.pmlog and 1 more PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 5u);
  }

 private:
  // The settings folder is kept apart from the logs folder, so opening the logs folder finds only
  // the two logs.
  QTemporaryDir environment_;
  QTemporaryDir logs_;
  QString firstPath_;
  QString secondPath_;
};

QTEST_MAIN(PelmoraLogDlgSeveralLogsTest)
#include "pelmora_log_dlg_several_logs_test.moc"
