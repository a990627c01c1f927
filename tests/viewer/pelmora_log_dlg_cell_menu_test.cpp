// A list cell's context menu, by the mouse and by the keyboard, reaches the session and shows its
// answer.

#include <QContextMenuEvent>

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

namespace {

// Once the menu is up, picks the action with this label and closes the menu with it; the labels
// seen are left in `seen`.
void ChooseWhenShown(const QString& label, QStringList& seen) {
  QTimer::singleShot(0, [label, &seen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      return;
    }
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) {
        seen << action->text();
      }
      if (action->text() == label) {
        menu->setActiveAction(action);
      }
    }
    QTest::keyClick(menu, Qt::Key_Return);
  });
}

}  // namespace

class PelmoraLogDlgCellMenuTest : public QObject {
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

  void aRightClickOnACellFlagsByItsValue() {
    RecordListView* list = List(*dlg_);
    const int thread = static_cast<int>(pelmora::ListColumn::kThread);
    int x = 0;
    while (x < list->viewport()->width() && list->columnAt(x) != thread) {
      ++x;
    }
    QVERIFY(list->columnAt(x) == thread);
    const QPoint cell(x + 2, list->visualRowRect(4).center().y());
    QStringList seen;
    ChooseWhenShown("&Flag Records with This Thread Id", seen);
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell, list->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(list->viewport(), &click);

    QCOMPARE(seen, QStringList(
                       {"&Flag Records with This Thread Id", "&Unflag Records with This Thread Id",
                        "&Keep Flagged Records with This Thread Id", "T&race This Message"}));
    QCOMPARE(Flags(*dlg_).size(), std::size_t{10});  // Thread 1: 1, 4, 7, ... 28
    QVERIFY2(Status(*dlg_)->resultText().startsWith("10 records matched Thread Id '1' in "),
             qPrintable(Status(*dlg_)->resultText()));
  }

  void theMenuKeyOnTheFocusedRowTracesItsMessage() {
    RecordListView* list = List(*dlg_);
    list->setFocus();
    list->selectAndFocusRow(7);  // MessageId "abc"; "AbC" (8) is the same message
    QStringList seen;
    ChooseWhenShown("T&race This Message", seen);
    QTest::keyClick(list, Qt::Key_Menu);
    QVERIFY(seen.contains("Flag Records with This &MessageId"));
    // Thread 1 goes on from 7 to 10 and stops at its next connection (13); thread 2 stops at 11.
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({7, 8, 10}));
    QVERIFY2(Status(*dlg_)->resultText().startsWith("3 records flagged by tracing message 'abc'"),
             qPrintable(Status(*dlg_)->resultText()));

    Command(*dlg_, command_id::kEditUndo)->trigger();
    QVERIFY(Flags(*dlg_).empty());
    seen.clear();
    ChooseWhenShown("Flag Records with This &Event Id", seen);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(Flags(*dlg_).size(), std::size_t{27});  // Event 100
  }

 private:
  QTemporaryDir environment_;
  QString samplePath_;
  std::unique_ptr<CPelmoraLogDlg> dlg_;
};

QTEST_MAIN(PelmoraLogDlgCellMenuTest)
#include "pelmora_log_dlg_cell_menu_test.moc"
