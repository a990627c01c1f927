// The recent files of the File menu and the saved window placement, each against a settings folder
// of its own.

#include <QLabel>
#include <QScreen>

#include "pelmora_log_dlg_test_support.h"
#include "settings/recent_files.h"
#include "settings/window_placement.h"

using namespace dlg_test;

class PelmoraLogDlgSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(logs_.isValid());
    // The window is never smaller than its least size, which with the usual font is as wide as
    // the test screen (800 pixels); with a small font the rectangles below leave the screen room
    // around the window, as a real desktop does.
    QFont small = QApplication::font();
    small.setPixelSize(4);
    QApplication::setFont(small);
  }

  // Every test starts like a fresh installation.
  void init() {
    environment_ = std::make_unique<QTemporaryDir>();
    QVERIFY(environment_->isValid());
    UsePrivateEnvironment(*environment_);
  }

  void sixOpensKeepTheNewestFive() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
      dlg->OpenLogFile(PathOf(name));
    }
    QCOMPARE(MenuLabels(*dlg),
             QStringList({"F.pmlog", "E.pmlog", "D.pmlog", "C.pmlog", "B.pmlog"}));
    QCOMPARE(MenuCommands(*dlg), std::vector<int>({32778, 32779, 32780, 32781, 32782}));
    dlg->OpenLogFile(PathOf("C"));
    QCOMPARE(MenuLabels(*dlg),
             QStringList({"C.pmlog", "F.pmlog", "E.pmlog", "D.pmlog", "B.pmlog"}));
  }

  void startUpShowsTheStoredList() {
    pelmora::AddRecentFile(PathOf("old"));
    pelmora::AddRecentFile("relative.pmlog");  // no separator: stored, but no menu item
    pelmora::AddRecentFile(PathOf("new&improved"));
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QCOMPARE(MenuLabels(*dlg), QStringList({"new&&improved.pmlog", "old.pmlog"}));
    QCOMPARE(MenuCommands(*dlg), std::vector<int>({32778, 32780}));
  }

  void clickingAnEntryOpensItsFile() {
    const QString first = QString::fromStdString(PathOf("first"));
    const QString second = QString::fromStdString(PathOf("second"));
    QVERIFY(WriteLog(first, SampleRecords()));
    QVERIFY(WriteLog(second, {SampleRecords()[0]}));
    const auto dlg = ShowWindow(first.toStdString());
    QVERIFY(dlg);
    dlg->OpenLogFile(second.toStdString());
    Command(*dlg, command_id::kFirstRecentFile + 1)->trigger();
    QCOMPARE(dlg->windowTitle(), QString("first.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 30u);
    QCOMPARE(MenuLabels(*dlg), QStringList({"first.pmlog", "second.pmlog"}));
  }

  void theMenuShowsTheListAsStoredWhenItOpens() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      dlg->OpenLogFile(PathOf(name));
    }
    QCOMPARE(Command(*dlg, command_id::kFirstRecentFile + 2)->text(), QString("C.pmlog"));
    // Another running copy changes the list: the menu shows the change as soon as it opens, so
    // every label opens the file it names.
    QVERIFY(pelmora::TryAddRecentFile(PathOf("X")));
    ShowFileMenu(*dlg);
    QCOMPARE(MenuLabels(*dlg),
             QStringList({"X.pmlog", "E.pmlog", "D.pmlog", "C.pmlog", "B.pmlog"}));
    QAction* third = Command(*dlg, command_id::kFirstRecentFile + 2);
    QCOMPARE(third->text(), QString("D.pmlog"));
    third->trigger();
    QCOMPARE(dlg->windowTitle(), QString("D.pmlog PelmoraLog"));
    QCOMPARE(MenuLabels(*dlg),
             QStringList({"D.pmlog", "X.pmlog", "E.pmlog", "C.pmlog", "B.pmlog"}));
  }

  void aVanishedSlotOpensNothingAndSaysSo() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    for (const char* name : {"A", "B", "C"}) {
      dlg->OpenLogFile(PathOf(name));
    }
    QAction* last = Command(*dlg, command_id::kFirstRecentFile + 2);
    // The list is cut short behind the menu's back (a fresh settings folder stands in for the
    // deleted value).
    QTemporaryDir other;
    QVERIFY(other.isValid());
    UsePrivateEnvironment(other);
    pelmora::AddRecentFile(PathOf("C"));
    pelmora::AddRecentFile(PathOf("B"));
    QString message;
    ModalCloser closer([&message](QWidget* modal) {
      message = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
      modal->close();
    });
    last->trigger();
    QVERIFY(closer.seen());
    QVERIFY(message.contains("No file name given"));
    QCOMPARE(dlg->windowTitle(), QString("C.pmlog PelmoraLog"));
    QCOMPARE(Model(*dlg)->itemCount(), 1u);
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)),
             QString::fromStdString(PathOf("B")));
  }

  void firstStartIsCentredAndStoresNothing() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QVERIFY(!pelmora::ReadStoredPlacement());
  }

  void resizingStoresTheRectangleThatFits() {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    dlg->move(40, 30);
    dlg->resize(300, 200);
    const QRect frame = dlg->frameGeometry();
    QTRY_VERIFY(pelmora::ReadStoredPlacement().has_value());
    const pelmora::WindowRect stored = *pelmora::ReadStoredPlacement();
    QCOMPARE(stored.left, frame.left());
    QCOMPARE(stored.top, frame.top());
    QCOMPARE(stored.right, frame.left() + frame.width());
    QCOMPARE(stored.bottom, frame.top() + frame.height());

    // Touching the top edge or reaching the right edge stores nothing new.
    dlg->move(40, 0);
    dlg->resize(310, 200);
    dlg->move(screen.width() - 200, 30);
    dlg->resize(320, 200);
    QCOMPARE(pelmora::ReadStoredPlacement()->right, stored.right);
    QCOMPARE(pelmora::ReadStoredPlacement()->top, stored.top);

    // Moving without resizing stores the new place.
    dlg->move(60, 50);
    QTRY_COMPARE(pelmora::ReadStoredPlacement()->left, dlg->frameGeometry().left());
    QCOMPARE(pelmora::ReadStoredPlacement()->top, dlg->frameGeometry().top());
  }

  void minimisedWindowStoresNothing() {
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    dlg->showMinimized();
    dlg->resize(333, 222);
    QVERIFY(!pelmora::ReadStoredPlacement());
  }

  void theStoredRectangleIsRestored() {
    pelmora::StorePlacement({50, 60, 450, 360});
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QTRY_COMPARE(dlg->frameGeometry(), QRect(50, 60, 400, 300));
    // The list fits the restored size.
    const QWidget* list = Control(*dlg, control_id::kRecordList);
    QCOMPARE(list->parentWidget()->width() - (list->x() + list->width()), list->x());
  }

  void aRectangleOffTheScreenIsNotRestored() {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    pelmora::StorePlacement({50, 0, 450, 300});
    auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QVERIFY(dlg->frameGeometry() != QRect(50, 0, 400, 300));
    dlg.reset();
    pelmora::StorePlacement({50, 60, screen.width(), 300});
    dlg = ShowWindow("");
    QVERIFY(dlg);
    QVERIFY(dlg->frameGeometry().topLeft() != QPoint(50, 60));
  }

  void aRectangleOffTheScreenComesBackFullyOnIt() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Left on a screen to the right that is no longer there.
    pelmora::StorePlacement({screen.right() + 100, 60, screen.right() + 500, 360});
    const auto dlg = ShowWindow("");
    QVERIFY(dlg);
    // Just inside the right edge, with its size.
    QTRY_COMPARE(dlg->frameGeometry(), QRect(screen.right() + 1 - 401, 60, 400, 300));
  }

  void closingMaximisedStartsMaximisedWithTheNormalRectangleBehind() {
    pelmora::StorePlacement({50, 60, 450, 360});
    auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QTRY_COMPARE(dlg->frameGeometry(), QRect(50, 60, 400, 300));
    dlg->showMaximized();
    QTRY_VERIFY(dlg->isMaximized());
    dlg->close();
    // Maximised, the window stored no rectangle of its own: the normal one stays.
    QCOMPARE(pelmora::ReadStoredShow(), pelmora::WindowShow::kMaximised);
    QCOMPARE(pelmora::ReadStoredPlacement()->left, 50);
    dlg.reset();

    dlg = ShowWindow("");
    QVERIFY(dlg);
    QTRY_VERIFY(dlg->isMaximized());
    dlg->showNormal();
    QTRY_COMPARE(dlg->frameGeometry(), QRect(50, 60, 400, 300));
    dlg->close();
    QCOMPARE(pelmora::ReadStoredShow(), pelmora::WindowShow::kNormal);
  }

  // Moved, then maximised before the move was stored (the window stores once it has been still
  // for a moment): the moved rectangle is the one behind the maximised window.
  void maximisedRightAfterAMoveKeepsTheMovedRectangleBehind() {
    pelmora::StorePlacement({50, 60, 450, 360});
    auto dlg = ShowWindow("");
    QVERIFY(dlg);
    QTRY_COMPARE(dlg->frameGeometry(), QRect(50, 60, 400, 300));
    dlg->move(120, 140);
    QCOMPARE(dlg->frameGeometry(), QRect(120, 140, 400, 300));
    dlg->showMaximized();
    QTRY_VERIFY(dlg->isMaximized());
    dlg->close();
    QCOMPARE(pelmora::ReadStoredShow(), pelmora::WindowShow::kMaximised);
    QCOMPARE(pelmora::ReadStoredPlacement(), (pelmora::WindowRect{120, 140, 520, 440}));
  }

 private:
  // A log of one record under `name`; only a log that opens becomes a recent file.
  std::string PathOf(const char* name) const {
    const QString path = QDir(logs_.path()).filePath(QString(name) + ".pmlog");
    if (!QFile::exists(path)) {
      WriteLog(path, {SampleRecords()[0]});
    }
    return path.toStdString();
  }

  static bool IsRecentItem(const QAction* action) {
    const int command = action->property(kCommandIdProperty).toInt();
    return command >= command_id::kFirstRecentFile && command < command_id::kFirstRecentFile + 5;
  }

  static QStringList MenuLabels(const CPelmoraLogDlg& dlg) {
    QStringList labels;
    for (const QAction* action : FileMenu(dlg)->actions()) {
      if (IsRecentItem(action)) {
        labels << action->text();
      }
    }
    return labels;
  }

  static std::vector<int> MenuCommands(const CPelmoraLogDlg& dlg) {
    std::vector<int> commands;
    for (const QAction* action : FileMenu(dlg)->actions()) {
      if (IsRecentItem(action)) {
        commands.push_back(action->property(kCommandIdProperty).toInt());
      }
    }
    return commands;
  }

  // Opens the File menu as the user does and closes it again.
  static void ShowFileMenu(const CPelmoraLogDlg& dlg) {
    FileMenu(dlg)->popup(dlg.mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(FileMenu(dlg)->isVisible());
    FileMenu(dlg)->hide();
  }

  QTemporaryDir logs_;
  std::unique_ptr<QTemporaryDir> environment_;
};

QTEST_MAIN(PelmoraLogDlgSettingsTest)
#include "pelmora_log_dlg_settings_test.moc"
