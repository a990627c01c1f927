// The flag search through the window's controls, and the double-click that fills them.

#include <QHeaderView>
#include <QProgressDialog>

#include <QMenu>

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

class PelmoraLogDlgSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // The settings folder is set up once for the whole class, so every test's window reads and
  // writes the same private settings. The sample log written here holds the 30 records that every
  // row index below refers to.
  void initTestCase() {
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
    samplePath_ = QDir(environment_.path()).filePath("sample.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
  }

  // Field indices follow the search combo: 0 all entries, 1 thread, 2 object, 3 event, 4 IP
  // prefix, 5 message id, 6 description, 7 ubeblock. The expected vectors list the flagged records
  // in ascending order.
  void eachFieldFlagsItsMatches_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<uint32_t>>("expected");
    // The sample log has 30 records, numbered 0 to 29, so `all` means every record is flagged.
    std::vector<uint32_t> all(30);
    for (uint32_t i = 0; i < 30; ++i) {
      all[i] = i;
    }
    QTest::newRow("all entries") << 0 << "whatever" << all;
    QTest::newRow("thread") << 1 << "2"
                            << std::vector<uint32_t>{2, 5, 8, 11, 14, 17, 20, 23, 26, 29};
    // Text that is not a number searches thread 0. That gives the same every-third pattern as
    // thread "2", starting at record 0 instead of record 2.
    QTest::newRow("thread from text is 0")
        << 1 << "abc" << std::vector<uint32_t>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27};
    QTest::newRow("object") << 2 << "1017" << std::vector<uint32_t>{17};
    QTest::newRow("event") << 3 << "135" << std::vector<uint32_t>{4, 10};
    // The value does not fit in 32 bits, so it matches no event and flags nothing, rather than
    // wrapping round to some other event number.
    QTest::newRow("event beyond 32 bits") << 3 << "99999999999" << std::vector<uint32_t>{};
    QTest::newRow("ip prefix") << 4 << "192." << std::vector<uint32_t>{29};
    QTest::newRow("ip prefix matches both") << 4 << "10.1" << [] {
      std::vector<uint32_t> v;
      for (uint32_t i = 0; i < 29; ++i) {
        v.push_back(i);
      }
      return v;
    }();
    QTest::newRow("message id ignores case") << 5 << "ABC" << std::vector<uint32_t>{7, 8};
    QTest::newRow("description substring") << 6 << "spam" << std::vector<uint32_t>{4, 10, 25};
    QTest::newRow("description empty") << 6 << "" << all;
    // With empty text, ubeblock flags every blocked record (4, 10, 25). With text, it keeps only
    // the blocked records that also contain it, here 4 and 25.
    QTest::newRow("ubeblock") << 7 << "" << std::vector<uint32_t>{4, 10, 25};
    QTest::newRow("ubeblock with text") << 7 << "MAILER" << std::vector<uint32_t>{4, 25};
  }

  void eachFieldFlagsItsMatches() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(std::vector<uint32_t>, expected);
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, field, text);
    QCOMPARE(Flags(*dlg), expected);
    // In normal mode a search only sets flags: the list still shows all 30 records.
    QCOMPARE(Model(*dlg)->itemCount(), 30u);
    for (const uint32_t row : expected) {
      QCOMPARE(Model(*dlg)->rowFlagged(row), std::optional<bool>(true));
    }
  }

  void searchesAccumulate() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 3, "136");
    Search(*dlg, 2, "1003");
    // The flags come back in record order even though the search that flagged 25 ran first.
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({3, 25}));
    // Flagging {4, 10, 25} when {3, 25} are flagged keeps 25 once.
    Search(*dlg, 7, "");
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({3, 4, 10, 25}));
  }

  void searchInFlaggedOnlyModeKeepsTheSelectedRecords() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 3, "135");
    // Event 135 flagged records 4 and 10, so the flagged-only list has two rows, and row 1 is
    // record 10.
    QTest::mouseClick(Button(*dlg, control_id::kFlaggedOnlyCheck), Qt::LeftButton);
    QCOMPARE(Model(*dlg)->itemCount(), 2u);
    List(*dlg)->selectAndFocusRow(1);  // record 10
    Search(*dlg, 0, "");               // every record
    // The flagged-only list grows to every flag, and the selection stays on record 10.
    QCOMPARE(Model(*dlg)->itemCount(), 30u);
    QCOMPARE(SelectedRows(*dlg), std::vector<int64_t>({10}));
    // Both the selection and the focus must follow the record rather than stay on row 1.
    QCOMPARE(List(*dlg)->focusRow(), int64_t{10});
  }

  void searchInNormalModeLeavesSelectionAndRowCountAlone() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    List(*dlg)->selectAndFocusRow(7);
    Search(*dlg, 3, "136");
    QCOMPARE(Model(*dlg)->itemCount(), 30u);
    QCOMPARE(SelectedRows(*dlg), std::vector<int64_t>({7}));
  }

  void flagWithoutAFileDoesNothing() {
    // With no log open, the search must not flag anything and must not fail.
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    Search(*dlg, 0, "");
    QVERIFY(Flags(*dlg).empty());
  }

  void enterOnTheWindowPressesFlag() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    FieldCombo(*dlg)->setCurrentIndex(3);
    ContainingEdit(*dlg)->setText("136");
    // Focus is on the list, not the Containing edit, so Return has to be turned into Flag by the
    // window itself.
    List(*dlg)->setFocus();
    QTest::keyClick(List(*dlg), Qt::Key_Return);
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({25}));
  }

  void cancelledSearchKeepsTheFlags() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 3, "135");
    // A zero delay makes the progress dialog appear at once. The single-shot timer then runs
    // inside the search's own event processing, finds that dialog and cancels it.
    dlg->setProgressDelay(std::chrono::milliseconds(0));
    bool progressShown = false;
    QTimer::singleShot(0, dlg.get(), [&] {
      if (auto* progress = dlg->findChild<QProgressDialog*>()) {
        progressShown = true;
        progress->cancel();
      }
    });
    Search(*dlg, 0, "");
    QVERIFY(progressShown);
    // Only the flags from before the cancelled search remain: the "every record" search adds none.
    QCOMPARE(Flags(*dlg), std::vector<uint32_t>({4, 10}));
    // The progress dialog is gone once the search returns.
    QVERIFY(!dlg->findChild<QProgressDialog*>());
  }

  void doubleClickFillsTheSearchControls_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Each row gives the column double-clicked on record 4 and the field index and text it should
    // put in the controls.
    QTest::newRow("thread") << int(pelmora::ListColumn::kThread) << 1 << "1";
    QTest::newRow("object") << int(pelmora::ListColumn::kObject) << 2 << "1004";
    QTest::newRow("event") << int(pelmora::ListColumn::kEvent) << 3 << "135";
    QTest::newRow("ip") << int(pelmora::ListColumn::kIpAddress) << 4 << "10.1.2.3";
    QTest::newRow("message id") << int(pelmora::ListColumn::kMessageId) << 5 << "m4";
    QTest::newRow("description") << int(pelmora::ListColumn::kDescription) << 6
                                 << "Spam from mailer";
  }

  void doubleClickFillsTheSearchControls() {
    QFETCH(int, column);
    QFETCH(int, field);
    QFETCH(QString, text);
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    // DoubleClickCell checks that its point lands on the intended column, so every column has to
    // be inside the viewport.
    dlg->resize(2400, 800);  // every column on screen
    // Starting from field 0 lets the comparison below show that the double-click changed the
    // field.
    FieldCombo(*dlg)->setCurrentIndex(0);
    DoubleClickCell(*dlg, 4, column);
    QCOMPARE(FieldCombo(*dlg)->currentIndex(), field);
    QCOMPARE(ContainingEdit(*dlg)->text(), text);
    QVERIFY(Flags(*dlg).empty());  // the search itself is not run
  }

  void doubleClickInFlaggedOnlyModeTakesTheFlaggedRecord() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    Search(*dlg, 7, "");
    QTest::mouseClick(Button(*dlg, control_id::kFlaggedOnlyCheck), Qt::LeftButton);
    // Ubeblock flags 4, 10 and 25, so row 2 of the flagged-only list is record 25. The result
    // "1025" shows the record's own object is taken, not the object of record 2.
    DoubleClickCell(*dlg, 2, int(pelmora::ListColumn::kObject));
    QCOMPARE(FieldCombo(*dlg)->currentIndex(), 2);
    QCOMPARE(ContainingEdit(*dlg)->text(), QString("1025"));
  }

  // View > Encoding reaches the session, and Unicode typed in Containing reaches the search: a
  // code-page log is searched and double-clicked in its own letters.
  void aChosenEncodingReadsTheLogsTextEverywhere() {
    const QString path = QDir(environment_.path()).filePath("1252.pmlog");
    QVERIFY(WriteLog(path, {Record(0, 0, 0, 0, "", "m", "Log opened"),
                            Record(1, 0, 0, 0, "",
                                   "Gr\xFC\xDF"
                                   "e",
                                   "\xFC"
                                   "ber alles"),
                            Record(2, 0, 0, 0, "", "m", "UEBER")}));
    const auto dlg = ShowWindow(path.toStdString());
    QVERIFY(dlg);
    QAction* western = nullptr;
    // The encoding action is found by its label across every menu of the window.
    for (QMenu* menu : dlg->findChildren<QMenu*>()) {
      for (QAction* action : menu->actions()) {
        if (action->text() == "Western European (Windows-1252)") {
          western = action;
        }
      }
    }
    QVERIFY(western != nullptr);
    western->trigger();
    // The action being checked shows that the choice reached the window's state, not just the
    // action's signal.
    QVERIFY(western->isChecked());
    Search(*dlg, 6, QString::fromUtf8("ÜBER"));
    // Once read in the chosen code page, record 1 matches the Unicode search text. Record 2's
    // plain ASCII description does not.
    QCOMPARE(Flags(*dlg), (std::vector<uint32_t>{1}));
    dlg->resize(2400, 800);
    DoubleClickCell(*dlg, 1, int(pelmora::ListColumn::kMessageId));
    QCOMPARE(ContainingEdit(*dlg)->text(), QString::fromUtf8("Grüße"));
  }

  void doubleClickOnTimeFlagOrNowhereChangesNothing() {
    const auto dlg = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg);
    FieldCombo(*dlg)->setCurrentIndex(0);
    ContainingEdit(*dlg)->setText("before");
    // The time and flag columns have no search field, so double-clicking them must leave both
    // controls as they were.
    DoubleClickCell(*dlg, 4, int(pelmora::ListColumn::kTime));
    DoubleClickCell(*dlg, 4, int(pelmora::ListColumn::kFlag));
    QCOMPARE(FieldCombo(*dlg)->currentIndex(), 0);
    QCOMPARE(ContainingEdit(*dlg)->text(), QString("before"));
  }

 private:
  // A real double-click in the middle of the cell.
  static void DoubleClickCell(CPelmoraLogDlg& dlg, int row, int column) {
    RecordListView* list = List(dlg);
    const QHeaderView* header = list->header();
    // The point is the centre of the cell. The y coordinate assumes the list is not scrolled and
    // all rows are the same height, e.g. with rows 20 pixels high, row 4 gives y = 80 + 10 = 90.
    const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       row * list->rowHeight() + list->rowHeight() / 2);
    // These checks make the test fail if the computed point falls on a different cell than the one
    // asked for.
    QCOMPARE(list->rowAt(point.y()), row);
    QCOMPARE(list->columnAt(point.x()), column);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  }

  // This folder holds both the settings and the sample log, and it lasts until the test case ends.
  QTemporaryDir environment_;
  QString samplePath_;
};

QTEST_MAIN(PelmoraLogDlgSearchTest)
#include "pelmora_log_dlg_search_test.moc"
