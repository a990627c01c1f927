// A log that another program writes while the window shows it: appended records appear through
// the file's change notification and are flagged by the searches made since the last Clear;
// Follow keeps the last row in view until the user scrolls away; a cut or replaced file is
// reported in the status bar, and Reload (F5) opens it again with the same searches.

#include <QScrollBar>
#include <QSignalSpy>

#include "pelmora_log_dlg_test_support.h"
#include "viewer/live_log_driver.h"
#include "viewer/status_bar_panel.h"

using namespace dlg_test;

namespace {

constexpr int kDescription = 6;

// Records first..first+count-1 in the sample's style; every fourth one is spam.
std::vector<pelmora::LogRecord> MoreRecords(int first, int count) {
  std::vector<pelmora::LogRecord> records;
  for (int i = first; i < first + count; ++i) {
    const std::string text =
        i % 4 == 0 ? "Spam relay " + std::to_string(i) : "Session " + std::to_string(i);
    records.push_back(Record(static_cast<uint32_t>(i), 0, 1000 + i, 100, "10.0.0.1",
                             ("m" + std::to_string(i)).c_str(), text.c_str()));
  }
  return records;
}

bool AppendRecords(const QString& path, const std::vector<pelmora::LogRecord>& records) {
  QFile file(path);
  if (!file.open(QIODevice::Append)) {
    return false;
  }
  const auto bytes = static_cast<qint64>(records.size() * sizeof(pelmora::LogRecord));
  return file.write(reinterpret_cast<const char*>(records.data()), bytes) == bytes;
}

uint32_t LastVisibleRow(const CPelmoraLogDlg& dlg) {
  return List(dlg)->topRow() + List(dlg)->fullyVisibleRowCount() - 1;
}

}  // namespace

class PelmoraLogDlgLiveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
  }

  void init() {
    path_ = QDir(environment_.path()).filePath("live.pmlog");
    QFile::remove(path_);
    QVERIFY(WriteLog(path_, SampleRecords()));
    dlg_ = ShowWindow(path_.toStdString());
    QVERIFY(dlg_);
    Search(*dlg_, kDescription, "spam");  // records 4, 10 and 25 of the sample
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25}));
  }

  void cleanup() { dlg_.reset(); }

  void appendedRecordsAppearFlaggedWithoutAnyAction() {
    QVERIFY(AppendRecords(path_, MoreRecords(30, 20)));
    // Nothing is pressed: the change notification (or the look once a second) brings them.
    QTRY_COMPARE_WITH_TIMEOUT(Model(*dlg_)->itemCount(), 50u, 5000);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25, 32, 36, 40, 44, 48}));
    QVERIFY2(
        Status(*dlg_)->countsText().startsWith(QString::fromUtf8("50 records \xC2\xB7 8 flagged")),
        qPrintable(Status(*dlg_)->countsText()));
  }

  void flaggedOnlyRowsGrowWithTheLiveFlags() {
    Button(*dlg_, control_id::kFlaggedOnlyCheck)->click();
    QCOMPARE(Model(*dlg_)->itemCount(), 3u);
    QVERIFY(AppendRecords(path_, MoreRecords(30, 5)));
    LiveLog(*dlg_)->refresh();
    QCOMPARE(Model(*dlg_)->itemCount(), 4u);  // 32 joined 4, 10 and 25
  }

  void followKeepsTheLastRowInViewUntilTheUserScrollsUp() {
    QAction* follow = Command(*dlg_, command_id::kViewFollow);
    follow->trigger();
    QVERIFY(follow->isChecked());
    QVERIFY(AppendRecords(path_, MoreRecords(30, 400)));
    LiveLog(*dlg_)->refresh();
    QCOMPARE(LastVisibleRow(*dlg_), 429u);
    List(*dlg_)->verticalScrollBar()->setValue(0);
    QVERIFY(!follow->isChecked());
    QVERIFY(AppendRecords(path_, MoreRecords(430, 10)));
    LiveLog(*dlg_)->refresh();
    QCOMPARE(List(*dlg_)->topRow(), 0u);  // the user's place is kept
    QCOMPARE(Model(*dlg_)->itemCount(), 440u);
  }

  void endOnTheLastRowTurnsFollowOn() {
    List(*dlg_)->setFocus();
    QTest::keyClick(List(*dlg_), Qt::Key_End);
    QTRY_VERIFY(Command(*dlg_, command_id::kViewFollow)->isChecked());
  }

  void aCutFileIsReportedAndReloadReappliesTheSearches() {
    QVERIFY(QFile::resize(path_, 20 * static_cast<qint64>(sizeof(pelmora::LogRecord))));
    LiveLog(*dlg_)->refresh();
    QCOMPARE(Model(*dlg_)->itemCount(), 20u);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10}));  // 25 lay past the new end
    QVERIFY2(Status(*dlg_)->resultText().startsWith("The log file was cut short"),
             qPrintable(Status(*dlg_)->resultText()));
    QVERIFY(AppendRecords(path_, MoreRecords(20, 8)));
    Command(*dlg_, command_id::kViewReload)->trigger();
    QCOMPARE(Model(*dlg_)->itemCount(), 28u);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 20, 24}));
    QVERIFY(LiveLog(*dlg_)->statusText().isEmpty());
    // The word about the cut went too: the bar says what F5 did.
    QCOMPARE(Status(*dlg_)->resultText(), QString("Reloaded: 28 records."));
  }

  // F5 puts the row that was at the top back at the top, without a trip to the end of the list
  // and back (which the user saw as a flash of the last page).
  void reloadKeepsTheTopRowInOneMove() {
    QVERIFY(AppendRecords(path_, MoreRecords(30, 470)));
    LiveLog(*dlg_)->refresh();
    QCOMPARE(Model(*dlg_)->itemCount(), 500u);
    if (QAction* follow = Command(*dlg_, command_id::kViewFollow); follow->isChecked()) {
      follow->trigger();  // View > Follow off
    }
    List(*dlg_)->setTopRow(120);
    QCOMPARE(List(*dlg_)->topRow(), 120u);
    QVERIFY(QFile::resize(path_, 400 * static_cast<qint64>(sizeof(pelmora::LogRecord))));
    LiveLog(*dlg_)->refresh();
    QScrollBar* bar = List(*dlg_)->verticalScrollBar();
    const int valueAtTop = bar->value();
    QSignalSpy moves(bar, &QScrollBar::valueChanged);
    QTest::keyClick(dlg_.get(), Qt::Key_F5);
    QCOMPARE(Model(*dlg_)->itemCount(), 400u);
    QCOMPARE(List(*dlg_)->topRow(), 120u);
    for (const QList<QVariant>& move : moves) {
      QVERIFY2(move.at(0).toInt() <= valueAtTop, qPrintable(QString::number(move.at(0).toInt())));
    }
  }

  void aReplacedFileIsReportedUntilReloaded() {
    const QString next = QDir(environment_.path()).filePath("next.pmlog");
    QVERIFY(WriteLog(next, MoreRecords(0, 9)));
    QVERIFY(std::rename(next.toLocal8Bit().constData(), path_.toLocal8Bit().constData()) == 0);
    LiveLog(*dlg_)->refresh();
    QVERIFY(Status(*dlg_)->resultText().startsWith("The log file was replaced"));
    QCOMPARE(Model(*dlg_)->itemCount(), 30u);  // the old content stays until Reload
    QTest::keyClick(dlg_.get(), Qt::Key_F5);
    QCOMPARE(Model(*dlg_)->itemCount(), 9u);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({0, 4, 8}));
  }

 private:
  QTemporaryDir environment_;
  QString path_;
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

QTEST_MAIN(PelmoraLogDlgLiveTest)
#include "pelmora_log_dlg_live_test.moc"
