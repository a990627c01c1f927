// A list cell's context menu, by the mouse and by the keyboard, reaches the session and shows its
// answer.

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include "pelmora_log_dlg_test_support.h"

using namespace dlg_test;

namespace {

// Once the menu is up, picks the action with this label and closes the menu with it; the labels
// seen are left in `seen`.
void ChooseWhenShown(const QString& label, QStringList& seen) {
  // The context menu runs its own loop inside sendEvent, so the choice is queued beforehand and
  // runs once that loop starts.
  QTimer::singleShot(0, [label, &seen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // If no popup is open, nothing is recorded, and the caller's check of seen fails.
    if (menu == nullptr) {
      return;
    }
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) {
        // Labels are kept with their mnemonic ampersands, and separators are left out.
        seen << action->text();
      }
      if (action->text() == label) {
        // The matching action becomes active, so the Return below triggers it and closes the menu.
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
    // Every test opens the same sample log, written once for the whole run.
    samplePath_ = QDir(environment_.path()).filePath("sample.pmlog");
    QVERIFY(WriteLog(samplePath_, SampleRecords()));
  }

  void init() {
    // Each test gets a new window, so flags, notes and undo history never carry over.
    dlg_ = ShowWindow(samplePath_.toStdString());
    QVERIFY(dlg_);
  }

  void cleanup() { dlg_.reset(); }

  void aRightClickOnACellFlagsByItsValue() {
    RecordListView* list = List(*dlg_);
    const int thread = static_cast<int>(pelmora::ListColumn::kThread);
    int x = 0;
    // Scans the viewport one pixel at a time for the first x inside the thread column. If that
    // column is not shown, x runs to the width and the check below fails.
    while (x < list->viewport()->width() && list->columnAt(x) != thread) {
      ++x;
    }
    QVERIFY(list->columnAt(x) == thread);
    // Two pixels into the thread column, at the vertical centre of row 4.
    const QPoint cell(x + 2, list->visualRowRect(4).center().y());
    QStringList seen;
    ChooseWhenShown("&Flag Records with This Thread Id", seen);
    // The mouse reason and position tell the list which cell, and so which column's value, the
    // menu is for.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell, list->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(list->viewport(), &click);

    // The first three items use the clicked column's name; the trace and note items follow.
    QCOMPARE(seen,
             QStringList(
                 {"&Flag Records with This Thread Id", "&Unflag Records with This Thread Id",
                  "&Keep Flagged Records with This Thread Id", "T&race This Message", "&Note..."}));
    QCOMPARE(Flags(*dlg_).size(), std::size_t{10});  // Thread 1: 1, 4, 7, ... 28
    // Record 4 is in thread 1, so the search value is '1'.
    QVERIFY2(Status(*dlg_)->resultText().startsWith("10 records matched Thread Id '1' in "),
             qPrintable(Status(*dlg_)->resultText()));
  }

  void aNoteFromTheMenuMarksItsRowAndIsTheRowsTooltip() {
    RecordListView* list = List(*dlg_);
    const QPoint cell(list->visualRowRect(4).center());
    // Non-Latin text with markup checks that the note is kept as typed and that the tooltip
    // escapes it.
    const QString note = QString::fromUtf8("πρώτη αναπήδηση <b>όχι</b>");
    QStringList seen;
    ChooseWhenShown("&Note...", seen);
    ModalCloser typer([&note](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("noteText"));
      QVERIFY(edit != nullptr);
      // A new note's box starts empty; the Return below accepts it.
      QVERIFY(edit->text().isEmpty());
      edit->setText(note);
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell, list->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(list->viewport(), &click);
    QVERIFY(typer.seen());
    QCOMPARE(Status(*dlg_)->resultText(), QStringLiteral("Note added to record 4."));
    // RowNote gives a pointer to the stored text, or null when the row has no note.
    const std::string* kept = List(*dlg_)->rows()->RowNote(4);
    QVERIFY(kept != nullptr);
    QCOMPARE(QString::fromStdString(*kept), note);

    // The note is the row's tooltip, shown as typed rather than as markup; other rows have none.
    QHelpEvent help(QEvent::ToolTip, cell, list->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(list->viewport(), &help);
    // QTRY_VERIFY waits because the tooltip appears asynchronously.
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(note.toHtmlEscaped()));
    const QPoint other(list->visualRowRect(5).center());
    QHelpEvent none(QEvent::ToolTip, other, list->viewport()->mapToGlobal(other));
    QApplication::sendEvent(list->viewport(), &none);
    // An unaccepted help event means row 5 produced no tooltip.
    QVERIFY(!none.isAccepted());

    // Edit > Note... opens on the note; an empty answer takes it away, Cancel keeps it.
    list->selectAndFocusRow(4);
    ModalCloser cancel([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    Command(*dlg_, command_id::kEditNote)->trigger();
    QVERIFY(cancel.seen());
    QVERIFY(List(*dlg_)->rows()->RowNote(4) != nullptr);
    ModalCloser clear([&note](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("noteText"));
      QVERIFY(edit != nullptr);
      // The box opens already holding the existing note.
      QCOMPARE(edit->text(), note);
      edit->clear();
      QTest::keyClick(edit, Qt::Key_Return);
    });
    Command(*dlg_, command_id::kEditNote)->trigger();
    QVERIFY(clear.seen());
    QCOMPARE(Status(*dlg_)->resultText(), QStringLiteral("Note removed from record 4."));
    QVERIFY(List(*dlg_)->rows()->RowNote(4) == nullptr);
  }

  void theMenuKeyOnTheFocusedRowTracesItsMessage() {
    RecordListView* list = List(*dlg_);
    list->setFocus();
    list->selectAndFocusRow(7);  // MessageId "abc"; "AbC" (8) is the same message
    QStringList seen;
    ChooseWhenShown("T&race This Message", seen);
    // The menu key opens the menu for the focused row without a mouse position.
    QTest::keyClick(list, Qt::Key_Menu);
    // The keyboard menu offers a MessageId item, which is the one tracing builds on.
    QVERIFY(seen.contains("Flag Records with This &MessageId"));
    // Thread 1 goes on from 7 to 10 and stops at its next connection (13); thread 2 stops at 11.
    QCOMPARE(Flags(*dlg_), std::vector<uint32_t>({7, 8, 10}));
    QVERIFY2(Status(*dlg_)->resultText().startsWith("3 records flagged by tracing message 'abc'"),
             qPrintable(Status(*dlg_)->resultText()));

    // Undo removes all three flags the trace set in one step.
    Command(*dlg_, command_id::kEditUndo)->trigger();
    QVERIFY(Flags(*dlg_).empty());
    seen.clear();
    ChooseWhenShown("Flag Records with This &Event Id", seen);
    // Shift+F10 is a second keyboard route to the same menu; it flags all 27 records with event
    // 100.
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
