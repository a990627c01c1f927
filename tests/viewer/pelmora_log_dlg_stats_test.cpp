// The timeline strip above the list and the Top Values dialog: a click and a drag on the strip
// reach the session, View > Timeline hides it, a double-click in Top Values flags its value.

#include <QTableWidget>

#include "pelmora_log_dlg_test_support.h"
#include "viewer/status_bar_panel.h"
#include "viewer/timeline_strip_view.h"
#include "viewer/top_values_dialog.h"

using namespace dlg_test;

// Each test gets a freshly shown main window over the same 30-record sample log, in a private
// settings folder using UTC.
class PelmoraLogDlgStatsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, setting the environment and writing the sample file before any window reads
  // settings or the log.
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    samplePath_ = QDir(environment_.path()).filePath("sample.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
  }

  // ShowWindow deletes flags that earlier tests left kept for this log, so every test starts with
  // none.
  void init() {
    dlg_ = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg_);
  }

  void cleanup() { dlg_.reset(); }

  void theStripStandsAboveTheListAndAClickGoesToABar() {
    auto* strip = qobject_cast<TimelineStripView*>(Control(*dlg_, control_id::kTimelineStrip));
    QVERIFY(strip != nullptr);
    QVERIFY(strip->isVisible());
    QVERIFY(strip->height() >= pelmora::TimelineStrip::kHeight);
    QCOMPARE(strip->width(), List(*dlg_)->width());
    QVERIFY(strip->geometry().bottom() < List(*dlg_)->y());
    const std::vector<pelmora::TimelineBar>& bars = strip->strip().Bars();
    QVERIFY(bars.size() > 6);

    // More than six bars means this picks a bar near the right end that is still at index 4 or
    // higher. Its first record is the row a click should focus, because the list shows every
    // record.
    const std::size_t bar = bars.size() - 3;
    const uint32_t record = strip->strip().Histogram().buckets[bar].firstRecord;
    // The click lands at the bar's horizontal middle and halfway down the strip.
    QTest::mouseClick(strip, Qt::LeftButton, {},
                      QPoint(bars[bar].left + bars[bar].width / 2, strip->height() / 2));
    QCOMPARE(List(*dlg_)->focusRow(), static_cast<int64_t>(record));
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({record}));
    QVERIFY2(Status(*dlg_)->resultText().contains(QString::number(record)),
             qPrintable(Status(*dlg_)->resultText()));

    // A drag across bars 2 to 5 selects their records.
    const uint32_t first = strip->strip().Histogram().buckets[2].firstRecord;
    // The first record of bar 6 is one past the last record of bar 5. The expected rows therefore
    // run from bar 2's first record up to, but not including, that one.
    const uint32_t end = strip->strip().Histogram().buckets[6].firstRecord;
    const int y = strip->height() / 2;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(bars[2].left + 1, y));
    // The move is built by hand so that it reports the left button as held, as during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(bars[5].left + 1, y),
                     strip->mapToGlobal(QPointF(bars[5].left + 1, y)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(bars[5].left + 1, y));
    std::vector<int64_t> expected;
    for (uint32_t row = first; row < end; ++row) {
      expected.push_back(row);
    }
    QCOMPARE(SelectedRows(*dlg_), expected);
  }

  // The list's top is noted while the strip is shown, so it can be compared once the strip
  // returns.
  void viewTimelineHidesTheStripAndTheListTakesItsPlace() {
    QWidget* strip = Control(*dlg_, control_id::kTimelineStrip);
    const int listTop = List(*dlg_)->y();
    QAction* timeline = Command(*dlg_, command_id::kViewTimeline);
    QVERIFY(timeline->isCheckable());
    QVERIFY(timeline->isChecked());
    // Unchecking hides the strip, and the list moves up into the freed space.
    timeline->trigger();
    QVERIFY(!strip->isVisible());
    QVERIFY(List(*dlg_)->y() < listTop);
    timeline->trigger();
    QVERIFY(strip->isVisible());
    QCOMPARE(List(*dlg_)->y(), listTop);
  }

  void aDoubleClickInTopValuesFlagsTheValueAndCtrlUnflags() {
    Command(*dlg_, command_id::kViewTopValues)->trigger();
    auto* values = dlg_->findChild<TopValuesDialog*>("topValuesDialog");
    QVERIFY(values != nullptr);
    QVERIFY(values->isVisible());
    QVERIFY(!values->isModal());
    auto* table = values->findChild<QTableWidget*>("topValuesTable");
    // No flags: all records, by IP Address.
    QCOMPARE(values->findChild<QComboBox*>("topValuesRecords")->currentIndex(),
             static_cast<int>(pelmora::TopValueRecords::kAll));
    // The sample has three distinct IP addresses across its 30 records.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(values->findChild<QLabel*>("topValuesSummary")->text(),
             QString("3 values in 30 records"));
    int rare = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 0)->text() == "192.168.0.9") {
        rare = row;
      }
    }
    QVERIFY(rare >= 0);
    const QPoint cell = table->visualRect(table->model()->index(rare, 0)).center();
    // The view takes a double-click on the cell its press chose.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    // Flagging the value flags exactly the records that hold it, which is record 29 alone.
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({29}));
    // The same click pair with Ctrl held unflags that value's records.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cell);
    QVERIFY(Flags(*dlg_).empty());
    // Undo brings back the flag that the Ctrl double-click removed.
    Command(*dlg_, command_id::kEditUndo)->trigger();
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({29}));

    // The keyboard alone: Ctrl+Enter on the value unflags, Enter flags, and the dialog stays.
    QCOMPARE(table->item(rare, 0)->text(), QString("192.168.0.9"));
    // The keys act on the current cell, so the rare value is made current first.
    table->setCurrentCell(rare, 0);
    QTest::keyClick(table, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(Flags(*dlg_).empty());
    // Key_Enter is the keypad key, so both Return and Enter are covered.
    QTest::keyClick(table, Qt::Key_Enter);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({29}));
    // The dialog is not modal and stays open after flagging.
    QVERIFY(values->isVisible());
  }

 private:
  // Lives for the whole test case and holds the sample log and the settings folders.
  QTemporaryDir environment_;
  QString samplePath_;
  // Replaced in init and destroyed in cleanup for each test.
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

// Creates the QApplication that the window and its widgets need.
QTEST_MAIN(PelmoraLogDlgStatsTest)
#include "pelmora_log_dlg_stats_test.moc"
