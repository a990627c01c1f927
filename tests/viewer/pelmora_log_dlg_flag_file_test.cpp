// File > Save Flags As... and File > Open Flags... reach the session through their file dialogs.

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <memory>

#include "pelmora_log_dlg_test_support.h"
#include "viewer/status_bar_panel.h"

using namespace dlg_test;

namespace {

// Answers the file dialog now up by typing `path` into its file-name box, as a user does, and
// records its filters.
void ChooseInFileDialog(QWidget* modal, const QString& path, QStringList& filters) {
  auto* fileDialog = qobject_cast<QFileDialog*>(modal);
  if (fileDialog == nullptr) {
    modal->close();  // a failed check must not leave the test waiting on a modal window
    QFAIL("the modal window is not a file dialog");
  }
  filters = fileDialog->nameFilters();
  fileDialog->setDirectory(QFileInfo(path).absolutePath());
  auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (nameEdit == nullptr) {
    fileDialog->reject();
    QFAIL("the file dialog has no file-name box");
  }
  nameEdit->setText(QFileInfo(path).fileName());
  static_cast<QDialog*>(fileDialog)->accept();
  if (fileDialog->isVisible()) {
    fileDialog->reject();  // never leave the test waiting on an open dialog
    QFAIL("the file dialog did not accept the typed file name");
  }
}

}  // namespace

class PelmoraLogDlgFlagFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    samplePath_ = QDir(environment_.path()).filePath("sample.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
  }

  void savedFlagsComeBackThroughOpenFlags() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 6, "spam");  // 4 10 25
    const QString path = QDir(environment_.path()).filePath("Σημαίες.pmflags");

    QStringList saveFilters;
    ModalCloser saver([&](QWidget* modal) { ChooseInFileDialog(modal, path, saveFilters); });
    Command(*dlg, command_id::kFileSaveFlagsAs)->trigger();
    QVERIFY(saver.seen());
    QCOMPARE(saveFilters, QStringList({"PelmoraLog flags (*.pmflags)", "All Files (*)"}));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(Status(*dlg)->resultText(),
             QString("Flags saved to Σημαίες.pmflags: 3 records flagged by 1 search."));

    QTest::mouseClick(Button(*dlg, control_id::kClearFlags), Qt::LeftButton);
    QVERIFY(Flags(*dlg).empty());

    QStringList openFilters;
    ModalCloser opener([&](QWidget* modal) { ChooseInFileDialog(modal, path, openFilters); });
    Command(*dlg, command_id::kFileOpenFlags)->trigger();
    QVERIFY(opener.seen());
    QCOMPARE(openFilters, saveFilters);
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({4, 10, 25}));
    QCOMPARE(Status(*dlg)->resultText(),
             QString("Flags opened from Σημαίες.pmflags: 3 records flagged by 1 search. Ctrl+Z "
                     "drops them."));
  }

  void saveWithoutFlagsSaysSoInAMessageBox() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    const QString path = QDir(environment_.path()).filePath("none.pmflags");
    QString message;
    std::unique_ptr<ModalCloser> box;
    ModalCloser saver([&](QWidget* modal) {
      QStringList ignored;
      ChooseInFileDialog(modal, path, ignored);
      // The refusal comes as a message box once the file dialog is gone.
      box = std::make_unique<ModalCloser>([&message](QWidget* next) {
        if (auto* shown = qobject_cast<QMessageBox*>(next)) {
          message = shown->text();
        }
        next->close();
      });
    });
    Command(*dlg, command_id::kFileSaveFlagsAs)->trigger();
    QVERIFY(box && box->seen());
    QCOMPARE(message, QString("There are no flags to save."));
    QVERIFY(!QFileInfo::exists(path));
  }

 private:
  QTemporaryDir environment_;
  QString samplePath_;
};

QTEST_MAIN(PelmoraLogDlgFlagFileTest)
#include "pelmora_log_dlg_flag_file_test.moc"
