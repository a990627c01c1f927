// Unflag, Keep, Invert Flags and Undo through the window's buttons, menu and keys.

#include <QMenuBar>

#include "pelmora_log_dlg_test_support.h"
#include "viewer/status_bar_panel.h"

using namespace dlg_test;

// Each test gets a new window on the sample log through init and cleanup, so the flags, the view
// mode and the undo history of one test never reach the next.
class PelmoraLogDlgFlagOpsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all tests: the sample log is written a single time into the temporary
  // directory, and every init opens that same file.
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    samplePath_ = QDir(environment_.path()).filePath("sample.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
  }

  // Every test starts from a newly shown window on the sample, with no flags set.
  void init() {
    dlg_ = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg_);
  }

  // Destroying the window after each test is what lets the next init start over from an unflagged
  // window.
  void cleanup() { dlg_.reset(); }

  void unflagKeepInvertAndUndoShapeTheFlags() {
    Search(*dlg_, 6, "spam");  // 4 10 25
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25}));

    // Field 7 is UbeBlock Reject/Delete; "MAILER" there matches records 4 and 25, so Unflag leaves
    // only 10 of {4, 10, 25}.
    FieldCombo(*dlg_)->setCurrentIndex(7);
    ContainingEdit(*dlg_)->setText("MAILER");  // 4 and 25
    QTest::mouseClick(Button(*dlg_, control_id::kUnflagButton), Qt::LeftButton);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({10}));
    // The status text names the count and the field used; only its start is compared, and the
    // whole text is printed if it differs.
    QVERIFY2(Status(*dlg_)->resultText().startsWith(
                 "2 records unflagged by UbeBlock Reject/Delete 'MAILER' in "),
             qPrintable(Status(*dlg_)->resultText()));

    // Undo brings back the three flags. Then field 3 with "135" matches 4 and 10, and Keep drops
    // each flagged record that does not match, here 25.
    Command(*dlg_, command_id::kEditUndo)->trigger();
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25}));
    FieldCombo(*dlg_)->setCurrentIndex(3);
    ContainingEdit(*dlg_)->setText("135");  // 4 and 10
    QTest::mouseClick(Button(*dlg_, control_id::kKeepButton), Qt::LeftButton);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10}));

    // Invert works on all 30 records of the sample: the 2 flagged ones become unflagged and the
    // other 28 become flagged.
    Command(*dlg_, command_id::kEditInvertFlags)->trigger();
    QCOMPARE(Flags(*dlg_).size(), std::size_t{28});
    QCOMPARE(Status(*dlg_)->resultText(),
             QString("Flags inverted: 28 records flagged, 2 unflagged"));
    // In the normal view row 4 is record 4, one of the two that Invert unflagged.
    QCOMPARE(Model(*dlg_)->rowFlagged(4), std::optional<bool>(false));

    // Ctrl+Z on the list undoes the flag commands one by one, then says there is nothing left.
    List(*dlg_)->setFocus();
    QTest::keyClick(List(*dlg_), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10}));
    QCOMPARE(Status(*dlg_)->resultText(), QString("Undone: Invert Flags; 2 records flagged"));
    // These three presses are only required to leave no flags, not to undo any particular command
    // each.
    QTest::keyClick(List(*dlg_), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(List(*dlg_), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(List(*dlg_), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Flags(*dlg_).empty());
    QTest::keyClick(List(*dlg_), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Status(*dlg_)->resultText(), QString("Nothing to undo"));
  }

  // Ctrl+Z with the focus in Containing must undo the box's own typing and leave the window's flag
  // history alone, so the search's flags stay.
  void ctrlZInTheContainingBoxUndoesItsTyping() {
    Search(*dlg_, 6, "spam");
    QLineEdit* edit = ContainingEdit(*dlg_);
    edit->setText("spam");  // a text of its own, with nothing of its own to undo
    QTest::keyClicks(edit, "x");
    QCOMPARE(edit->text(), QString("spamx"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("spam"));
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({4, 10, 25}));
  }

  // With only flagged rows shown, row 1 is record 10. Field 6 (Description) with "from mailer"
  // unflags 4 and 25, so the view drops to one row, and the selection and focus follow record 10
  // to row 0.
  void theFlaggedViewShrinksAroundTheSelection() {
    Search(*dlg_, 6, "spam");  // 4 10 25
    QTest::mouseClick(Button(*dlg_, control_id::kFlaggedOnlyCheck), Qt::LeftButton);
    List(*dlg_)->selectAndFocusRow(1);  // record 10
    FieldCombo(*dlg_)->setCurrentIndex(6);
    ContainingEdit(*dlg_)->setText("from mailer");  // 4 and 25
    QTest::mouseClick(Button(*dlg_, control_id::kUnflagButton), Qt::LeftButton);
    QCOMPARE(Model(*dlg_)->itemCount(), 1u);
    QCOMPARE(Model(*dlg_)->recordAt(0), std::optional<uint32_t>(10));
    QCOMPARE(SelectedRows(*dlg_), std::vector<int64_t>({0}));
    QCOMPARE(List(*dlg_)->focusRow(), int64_t{0});
  }

  void showUnflaggedOnlyAndShowFlaggedOnlyExcludeEachOther() {
    Search(*dlg_, 6, "spam");  // 4 10 25
    QAbstractButton* unflagged = Button(*dlg_, control_id::kUnflaggedOnlyCheck);
    QAbstractButton* flagged = Button(*dlg_, control_id::kFlaggedOnlyCheck);
    QTest::mouseClick(unflagged, Qt::LeftButton);
    QVERIFY(unflagged->isChecked());
    // The 27 rows are the 30 records less the 3 flagged ones; row 4 shows record 5 because record
    // 4 is hidden.
    QCOMPARE(Model(*dlg_)->itemCount(), 27u);
    QCOMPARE(Model(*dlg_)->recordAt(4), std::optional<uint32_t>(5));
    // Flags comes back empty in this view although three records stay flagged, as the flagged view
    // just below shows.
    QVERIFY(Flags(*dlg_).empty());

    QTest::mouseClick(flagged, Qt::LeftButton);
    QVERIFY(flagged->isChecked());
    QVERIFY(!unflagged->isChecked());
    QCOMPARE(Model(*dlg_)->itemCount(), 3u);

    // Alt+O from the list checks the unflagged box again and so unchecks the flagged one.
    QTest::keyClick(List(*dlg_), Qt::Key_O, Qt::AltModifier);  // the box's mnemonic
    QTRY_VERIFY(unflagged->isChecked());
    QVERIFY(!flagged->isChecked());
    QCOMPARE(Model(*dlg_)->itemCount(), 27u);
    // Unchecking the last mode shows all 30 records again.
    QTest::mouseClick(unflagged, Qt::LeftButton);
    QCOMPARE(Model(*dlg_)->itemCount(), 30u);
  }

 private:
  QTemporaryDir environment_;
  QString samplePath_;
  // The window of the running test; init sets it and cleanup resets it.
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

// QTEST_MAIN builds the application and runs each private slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PelmoraLogDlgFlagOpsTest)
#include "pelmora_log_dlg_flag_ops_test.moc"
