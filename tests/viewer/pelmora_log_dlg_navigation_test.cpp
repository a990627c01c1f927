// The flagged-only view, the four navigation buttons and "Clear Flags".

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

// Each test opens a fresh window on the sample in init and closes it in cleanup, so the flags and
// the selection start empty.
class PelmoraLogDlgNavigationTest : public QObject {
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

  void flaggedOnlyShowsOneRowPerFlag() {
    // Field 7 with an empty text flags records 4, 10 and 25 of the sample.
    Search(*dlg_, 7, "");  // flags {4, 10, 25}
    Click(control_id::kFlaggedOnlyCheck);
    QVERIFY(FlaggedOnlyChecked(*dlg_));
    // The ShownRows fetched here still answers after the mode changes below, reporting 30 rows
    // once flagged-only is off.
    const std::optional<ShownRows> model = Model(*dlg_);
    QCOMPARE(model->itemCount(), 3u);
    // Rows 0 and 2 of the flagged view are records 4 and 25, whose Object cells read 1004 and
    // 1025.
    QCOMPARE(model->cellText(0, int(pelmora::ListColumn::kObject)), QString("1004"));
    QCOMPARE(model->cellText(2, int(pelmora::ListColumn::kObject)), QString("1025"));
    QCOMPARE(model->rowFlagged(1), std::optional<bool>(true));

    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(model->itemCount(), 30u);
    QCOMPARE(model->cellText(4, int(pelmora::ListColumn::kObject)), QString("1004"));
    QCOMPARE(model->rowFlagged(10), std::optional<bool>(true));
    QCOMPARE(model->rowFlagged(11), std::optional<bool>(false));
  }

  void flaggedOnlyWithoutFlagsIsEmpty() {
    // With no flags the flagged view has no rows, so First and Next have nothing to select.
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(Model(*dlg_)->itemCount(), 0u);
    Click(control_id::kFirstFlagged);
    Click(control_id::kNextFlagged);
    QVERIFY(SelectedRows(*dlg_).empty());
  }

  void togglingTheModeKeepsTheCursor() {
    Search(*dlg_, 7, "");
    // Last selects record 25, which is row 25 of the full view and becomes row 2 of the flagged
    // view.
    Click(control_id::kLastFlagged);
    Click(control_id::kFlaggedOnlyCheck);
    // The selected record stays selected, now on its row of the flagged view, and the steps go
    // on from it.
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({2}));
    Click(control_id::kPreviousFlagged);
    ExpectSelected(1);
  }

  void navigationStepsThroughTheFlags() {
    Search(*dlg_, 7, "");
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25}));
    // From row 7, First goes to 4 wherever the selection was. Next on the last flag stays on 25
    // instead of wrapping round.
    List(*dlg_)->selectAndFocusRow(7);
    Click(control_id::kFirstFlagged);
    ExpectSelected(4);
    Click(control_id::kNextFlagged);
    ExpectSelected(10);
    Click(control_id::kLastFlagged);
    ExpectSelected(25);
    Click(control_id::kNextFlagged);
    ExpectSelected(25);
    Click(control_id::kPreviousFlagged);
    ExpectSelected(10);
  }

  void afterASearchPreviousWaitsAndNextStartsAtTheFirst() {
    Search(*dlg_, 7, "");
    Click(control_id::kLastFlagged);
    // After a new search Previous leaves the selection on row 25, and Next starts again at the
    // first flagged record, 4.
    Search(*dlg_, 3, "135");
    Click(control_id::kPreviousFlagged);
    ExpectSelected(25);  // nothing moved
    Click(control_id::kNextFlagged);
    ExpectSelected(4);
  }

  void flaggedOnlyNavigationSelectsTheFlaggedRow() {
    Search(*dlg_, 7, "");
    Click(control_id::kFlaggedOnlyCheck);
    Click(control_id::kLastFlagged);
    // In flagged-only mode the buttons select rows of that view, so Last selects row 2, which
    // holds record 25.
    ExpectSelected(2);
    QCOMPARE(Model(*dlg_)->recordAt(2), std::optional<uint32_t>(25));
    Click(control_id::kFirstFlagged);
    ExpectSelected(0);
  }

  void navigationWithoutFlagsDoesNothing() {
    // With no flags, none of the four buttons moves the selection away from row 3.
    List(*dlg_)->selectAndFocusRow(3);
    for (const int id : {control_id::kFirstFlagged, control_id::kPreviousFlagged,
                         control_id::kNextFlagged, control_id::kLastFlagged}) {
      Click(id);
    }
    ExpectSelected(3);
  }

  void clearFlagsInNormalMode() {
    Search(*dlg_, 7, "");
    // With nothing selected, Next goes to the first flag, row 4. After Clear Flags that row stays
    // selected, because Next has nothing to step to.
    Click(control_id::kNextFlagged);
    Click(control_id::kClearFlags);
    QVERIFY(Flags(*dlg_).empty());
    QCOMPARE(Model(*dlg_)->itemCount(), 30u);
    QCOMPARE(Model(*dlg_)->rowFlagged(4), std::optional<bool>(false));
    Click(control_id::kNextFlagged);  // there is nothing left to step to
    ExpectSelected(4);
  }

  void clearFlagsInFlaggedOnlyModeEmptiesTheList() {
    Search(*dlg_, 7, "");
    Click(control_id::kFlaggedOnlyCheck);
    List(*dlg_)->selectAndFocusRow(1);
    // The selected row was record 10; clearing the flags removes every row of the flagged view,
    // while the mode itself stays on.
    Click(control_id::kClearFlags);
    const std::optional<ShownRows> model = Model(*dlg_);
    // No flagged record is left, so no row and nothing selected that Copy could take.
    QCOMPARE(model->itemCount(), 0u);
    QVERIFY(SelectedRows(*dlg_).empty());
    QVERIFY(FlaggedOnlyChecked(*dlg_));
    // Leaving the mode shows all 30 rows again in the same ShownRows.
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(model->itemCount(), 30u);
  }

  void aSearchInFlaggedOnlyModeShowsEveryFlaggedRecord() {
    // Field 3 with "136" flags only record 25, so the flagged view has one row. The next search
    // flags 4, 10 and 25, and the view grows to all three.
    Search(*dlg_, 3, "136");  // {25}
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(Model(*dlg_)->itemCount(), 1u);
    Search(*dlg_, 7, "");  // {4, 10, 25}
    QCOMPARE(Model(*dlg_)->itemCount(), 3u);
    Click(control_id::kLastFlagged);
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({2}));
    QCOMPARE(Model(*dlg_)->recordAt(2), std::optional<uint32_t>(25));
  }

 private:
  // When the button is missing, QVERIFY records the failure and returns from Click only; the
  // calling test carries on.
  void Click(int id) {
    QAbstractButton* button = Button(*dlg_, id);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Checks that exactly the given row of the shown view is selected and that the focus row is that
  // same row.
  void ExpectSelected(int64_t row) {
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({row}));
    QCOMPARE(List(*dlg_)->focusRow(), row);
  }

  QTemporaryDir environment_;
  QString samplePath_;
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

// QTEST_MAIN builds the application and runs each private slot in turn.
QTEST_MAIN(PelmoraLogDlgNavigationTest)
#include "pelmora_log_dlg_navigation_test.moc"
