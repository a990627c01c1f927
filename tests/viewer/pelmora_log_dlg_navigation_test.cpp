// The flagged-only view, the four navigation buttons and "Clear Flags".

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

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
    Search(*dlg_, 7, "");  // flags {4, 10, 25}
    Click(control_id::kFlaggedOnlyCheck);
    QVERIFY(dlg_->flaggedOnly());
    const pelmora::RecordRows* model = dlg_->recordList()->rows();
    QCOMPARE(model->RowCount(), 3u);
    QCOMPARE(QString::fromStdString(model->CellText(0, int(pelmora::ListColumn::kObject))),
             QString("1004"));
    QCOMPARE(QString::fromStdString(model->CellText(2, int(pelmora::ListColumn::kObject))),
             QString("1025"));
    QCOMPARE(model->RowFlagged(1), std::optional<bool>(true));

    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(model->RowCount(), 30u);
    QCOMPARE(QString::fromStdString(model->CellText(4, int(pelmora::ListColumn::kObject))),
             QString("1004"));
    QCOMPARE(model->RowFlagged(10), std::optional<bool>(true));
    QCOMPARE(model->RowFlagged(11), std::optional<bool>(false));
  }

  void flaggedOnlyWithoutFlagsIsEmpty() {
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(dlg_->recordList()->rows()->RowCount(), 0u);
    Click(control_id::kFirstFlagged);
    Click(control_id::kNextFlagged);
    QCOMPARE(dlg_->flagCursor(), -1);
    QVERIFY(SelectedRows(*dlg_).empty());
  }

  void togglingTheModeKeepsTheCursor() {
    Search(*dlg_, 7, "");
    Click(control_id::kLastFlagged);
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(dlg_->flagCursor(), 2);
    // The selected record stays selected, now on its row of the flagged view.
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({2}));
  }

  void navigationStepsThroughTheFlags() {
    Search(*dlg_, 7, "");
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25}));
    dlg_->recordList()->selectAndFocusRow(7);
    Click(control_id::kFirstFlagged);
    ExpectSelected(4);
    Click(control_id::kNextFlagged);
    ExpectSelected(10);
    Click(control_id::kLastFlagged);
    ExpectSelected(25);
    Click(control_id::kNextFlagged);
    ExpectSelected(25);
    QCOMPARE(dlg_->flagCursor(), 2);
    Click(control_id::kPreviousFlagged);
    ExpectSelected(10);
  }

  void afterASearchPreviousWaitsAndNextStartsAtTheFirst() {
    Search(*dlg_, 7, "");
    Click(control_id::kLastFlagged);
    Search(*dlg_, 3, "135");
    QCOMPARE(dlg_->flagCursor(), -1);
    Click(control_id::kPreviousFlagged);
    QCOMPARE(dlg_->flagCursor(), -1);
    ExpectSelected(25);  // nothing moved
    Click(control_id::kNextFlagged);
    ExpectSelected(4);
  }

  void flaggedOnlyNavigationSelectsTheFlaggedRow() {
    Search(*dlg_, 7, "");
    Click(control_id::kFlaggedOnlyCheck);
    Click(control_id::kLastFlagged);
    ExpectSelected(2);
    QCOMPARE(dlg_->recordList()->rows()->RecordAt(2), std::optional<uint32_t>(25));
    Click(control_id::kFirstFlagged);
    ExpectSelected(0);
  }

  void navigationWithoutFlagsDoesNothing() {
    dlg_->recordList()->selectAndFocusRow(3);
    for (const int id : {control_id::kFirstFlagged, control_id::kPreviousFlagged,
                         control_id::kNextFlagged, control_id::kLastFlagged}) {
      Click(id);
    }
    QCOMPARE(dlg_->flagCursor(), -1);
    ExpectSelected(3);
  }

  void clearFlagsInNormalMode() {
    Search(*dlg_, 7, "");
    Click(control_id::kNextFlagged);
    Click(control_id::kClearFlags);
    QVERIFY(dlg_->flaggedList().Empty());
    QCOMPARE(dlg_->recordList()->rows()->RowCount(), 30u);
    QCOMPARE(dlg_->recordList()->rows()->RowFlagged(4), std::optional<bool>(false));
    QCOMPARE(dlg_->flagCursor(), 0);  // the cursor is not touched
    Click(control_id::kNextFlagged);  // ... but there is nothing left to step to
    QCOMPARE(dlg_->flagCursor(), 0);
  }

  void clearFlagsInFlaggedOnlyModeEmptiesTheList() {
    Search(*dlg_, 7, "");
    Click(control_id::kFlaggedOnlyCheck);
    dlg_->recordList()->selectAndFocusRow(1);
    Click(control_id::kClearFlags);
    const pelmora::RecordRows* model = dlg_->recordList()->rows();
    // No flagged record is left, so no row and nothing selected that Copy could take.
    QCOMPARE(model->RowCount(), 0u);
    QVERIFY(SelectedRows(*dlg_).empty());
    QVERIFY(dlg_->flaggedOnly());
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(model->RowCount(), 30u);
  }

  void aSearchInFlaggedOnlyModeShowsEveryFlaggedRecord() {
    Search(*dlg_, 3, "136");  // {25}
    Click(control_id::kFlaggedOnlyCheck);
    QCOMPARE(dlg_->recordList()->rows()->RowCount(), 1u);
    Search(*dlg_, 7, "");  // {4, 10, 25}
    QCOMPARE(dlg_->recordList()->rows()->RowCount(), 3u);
    Click(control_id::kLastFlagged);
    QCOMPARE(dlg_->flagCursor(), 2);
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({2}));
    QCOMPARE(dlg_->recordList()->rows()->RecordAt(2), std::optional<uint32_t>(25));
  }

 private:
  void Click(int id) {
    QAbstractButton* button = Button(*dlg_, id);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void ExpectSelected(int64_t row) {
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({row}));
    QCOMPARE(dlg_->recordList()->focusRow(), row);
  }

  QTemporaryDir environment_;
  QString samplePath_;
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

QTEST_MAIN(PelmoraLogDlgNavigationTest)
#include "pelmora_log_dlg_navigation_test.moc"
