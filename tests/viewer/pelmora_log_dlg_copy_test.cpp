// Edit > Copy: the exact clipboard text in both modes, and the guards around large selections.

#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <climits>

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

namespace {
// Every line, the header included, ends in CR LF.
const QByteArray kHeader = "Time,Thread,Object,Event,IP,MessageId,Description\r\n";
// Fields are joined by a comma and two spaces, and the time is shown as HH:MM:SS.
const QByteArray kRecord0 = "00:00:00,  0,  1000,  100,  10.1.2.3,  m0,  Log opened 0\r\n";
const QByteArray kRecord2 = "00:00:02,  2,  1002,  100,  10.1.2.3,  m2,  Session 2\r\n";
const QByteArray kRecord4 = "00:00:04,  1,  1004,  135,  10.1.2.3,  m4,  Spam from mailer\r\n";
const QByteArray kRecord25 = "00:00:25,  1,  1025,  136,  10.10.0.1,  m25,  Spam from mailer\r\n";
// Put on the clipboard before each test, so a copy that must not write can be detected.
const QByteArray kUntouched = "untouched";

QByteArray ClipboardBytes() {
  // Converted to local 8-bit bytes, so it compares directly with the constants above.
  return QGuiApplication::clipboard()->text().toLocal8Bit();
}
}  // namespace

class PelmoraLogDlgCopyTest : public QObject {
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
    // The sentinel is set before each test.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(kUntouched));
  }

  void cleanup() { dlg_.reset(); }

  void copiesRowsInAscendingOrder() {
    // Row 2 is selected before row 0, yet the text below lists record 0 first.
    List(*dlg_)->selectAndFocusRow(2);
    List(*dlg_)->selectAndFocusRow(0);
    Copy();
    QCOMPARE(ClipboardBytes(), kHeader + kRecord0 + kRecord2);
  }

  void copiesTheFlaggedRecordsInFlaggedOnlyMode() {
    // Searching column 7 for nothing flags records 4, 10 and 25.
    Search(*dlg_, 7, "");
    // In flagged-only mode, rows 0, 1 and 2 are records 4, 10 and 25, so rows 2 and 0 give records
    // 4 and 25.
    QTest::mouseClick(Button(*dlg_, control_id::kFlaggedOnlyCheck), Qt::LeftButton);
    List(*dlg_)->selectAndFocusRow(2);
    List(*dlg_)->selectAndFocusRow(0);
    Copy();
    QCOMPARE(ClipboardBytes(), kHeader + kRecord4 + kRecord25);
  }

  void rowsWithoutARecordAreSkipped() {
    Search(*dlg_, 7, "");
    QTest::mouseClick(Button(*dlg_, control_id::kFlaggedOnlyCheck), Qt::LeftButton);
    List(*dlg_)->selectAndFocusRow(1);
    List(*dlg_)->selectAndFocusRow(2);
    // Once the flags are cleared, the selected flagged-only rows no longer map to any record, so
    // only the header is copied.
    QTest::mouseClick(Button(*dlg_, control_id::kClearFlags), Qt::LeftButton);
    Copy();
    QCOMPARE(ClipboardBytes(), kHeader);
  }

  void noSelectionCopiesTheHeaderOnly() {
    // With nothing selected, the copy still writes the header.
    Copy();
    QCOMPARE(ClipboardBytes(), kHeader);
  }

  // Ctrl+C in the list is Edit > Copy.
  void ctrlCInTheListCopiesTheSelectedRows() {
    // A different sentinel from kUntouched, so this test shows the key did its own copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    List(*dlg_)->setFocus();
    List(*dlg_)->selectAndFocusRow(4);
    QTest::keyClick(List(*dlg_), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Time,Thread,Object,Event,IP,MessageId,Description\r\n"
                            "00:00:04,  1,  1004,  135,  10.1.2.3,  m4,  Spam from mailer\r\n"));
  }

  void extremeFieldValuesAreWrittenInFull() {
    const QString path = QDir(environment_.path()).filePath("extreme.pmlog");
    // 3725 s shows as 01:02:05. The int extremes, an empty message id and a comma inside the
    // description are written in full, with no quoting.
    QVERIFY(WriteLog(path, {Record(0, 0, 0, 0, "", "", "Log opened 0"),
                            Record(59, 7, -1, 135, "10.0.0.1", "", "x"),
                            Record(3725, INT_MIN, INT_MAX, -2, "255.255.255.255", "id", "a,b")}));
    dlg_->OpenLogFile(path.toStdString());
    List(*dlg_)->selectAndFocusRow(1);
    List(*dlg_)->selectAndFocusRow(2);
    Copy();
    QCOMPARE(ClipboardBytes(), kHeader + "00:00:59,  7,  -1,  135,  10.0.0.1,  ,  x\r\n" +
                                   "01:02:05,  -2147483648,  2147483647,  -2,  255.255.255.255,  "
                                   "id,  a,b\r\n");
  }

  void tooLargeASelectionIsRefusedWithAMessage() {
    // A limit of 100 that the thirty selected rows exceed.
    dlg_->setCopyLimit(100);
    QTest::keyClick(List(*dlg_), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(List(*dlg_)->selectedRowCount(), 30u);
    QString message;
    ModalCloser closer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      message = box->text();
      box->accept();
    });
    Copy();
    QVERIFY(closer.seen());
    QVERIFY2(message.contains("too much for the clipboard"), qPrintable(message));
    // The refused copy leaves the clipboard as it was.
    QCOMPARE(ClipboardBytes(), kUntouched);
  }

  void cancelledCopyLeavesTheClipboardAlone() {
    std::vector<pelmora::LogRecord> records = SampleRecords();
    // Records beyond the sample are filled with copies of record 5, up to 10000.
    records.resize(10000, SampleRecords()[5]);
    const QString path = QDir(environment_.path()).filePath("long.pmlog");
    QVERIFY(WriteLog(path, records));
    dlg_->OpenLogFile(path.toStdString());
    QTest::keyClick(List(*dlg_), Qt::Key_A, Qt::ControlModifier);
    // A zero delay makes the progress dialog appear at once.
    dlg_->setProgressDelay(std::chrono::milliseconds(0));
    bool progressShown = false;
    // The timer runs while the copy is in progress and cancels its progress dialog.
    QTimer::singleShot(0, dlg_.get(), [&] {
      if (auto* progress = dlg_->findChild<QProgressDialog*>()) {
        progressShown = true;
        progress->cancel();
      }
    });
    Copy();
    QVERIFY(progressShown);
    QCOMPARE(ClipboardBytes(), kUntouched);

    // Without the cancel the whole selection arrives.
    Copy();
    const QByteArray text = ClipboardBytes();
    // 10001 line ends are the header plus 10000 records.
    QCOMPARE(text.count("\r\n"), 10001);
  }

 private:
  void Copy() {
    QAction* copy = Command(*dlg_, command_id::kEditCopy);
    // A failing QVERIFY here returns only from this helper, so the caller goes on.
    QVERIFY(copy);
    copy->trigger();
  }

  QTemporaryDir environment_;
  QString samplePath_;
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

QTEST_MAIN(PelmoraLogDlgCopyTest)
#include "pelmora_log_dlg_copy_test.moc"
