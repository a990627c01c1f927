// The application's start-up: the command line, "/r", and the About box it wires to the window.

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/pelmora_log_app.h"
#include "pelmora_log_dlg_test_support.h"
#include "settings/recent_files.h"
#include "viewer/help_launcher.h"

using namespace dlg_test;

// Each test either starts the built viewer as a child process and watches what it leaves behind,
// or builds a main window or About dialog in this process and drives it through its modal boxes.
class AppStartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The temporary folder must exist before UsePrivateEnvironment is given it, since every test
    // in the run keeps its settings there.
    QVERIFY(environment_.isValid());
    UsePrivateEnvironment(environment_);
  }

  void oneArgumentOpensAsItIsAndNothingIsSaidOnStandardError() {
    QTemporaryDir logs;
    QVERIFY(logs.isValid());
    // The file name holds a double quote, so any quoting or re-splitting of the argument would
    // change the path that lands in recent-file slot 0.
    const QString quoted = QDir(logs.path()).filePath("a\"b.pmlog");
    QVERIFY(WriteLog(quoted, {SampleRecords()[0]}));
    QProcess program;
    // The child is given exactly one argument, and nothing else on the command line would open a
    // log.
    program.start(QStringLiteral(PELMORALOG_PATH), {quoted});
    QVERIFY(program.waitForStarted(20000));
    QElapsedTimer clock;
    clock.start();
    // The window records what it opened; the path is taken as it was given.
    while (pelmora::ReadRecentFileSlot(0) != quoted.toStdString() && clock.elapsed() < 20000) {
      // Polls every 20 ms for up to 20 s, letting this process's event loop run while the child
      // starts and records the file.
      QTest::qWait(20);
    }
    // The viewer does not end by itself, so it is killed; reading standard error after
    // waitForFinished sees everything the child wrote before it died.
    program.kill();
    program.waitForFinished(20000);
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)), quoted);
    // Any warning the child printed about its argument would show up here and fail the comparison.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
  }

  void argumentsThatLookLikeQtOptionsAreOnlyTheLogPath() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    // "-stylesheet=style.pmlog" is a file name here; Qt must not load style.pmlog as a style
    // sheet (it would complain that it cannot parse it).
    QVERIFY(WriteLog(dir.filePath("-stylesheet=style.pmlog"), {SampleRecords()[0]}));
    // The style file holds an unfinished rule, so it cannot be parsed if Qt ever treats the
    // argument as a style sheet option.
    QFile style(dir.filePath("style.pmlog"));
    QVERIFY(style.open(QIODevice::WriteOnly));
    style.write("QWidget { color: ");
    style.close();
    QProcess program;
    // The argument is relative, so it resolves against this folder; the expected recorded path is
    // the absolute one built from dir.
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(PELMORALOG_PATH), {"-stylesheet=style.pmlog"});
    QVERIFY(program.waitForStarted(20000));
    const std::string opened = dir.filePath("-stylesheet=style.pmlog").toStdString();
    QElapsedTimer clock;
    clock.start();
    while (pelmora::ReadRecentFileSlot(0) != opened && clock.elapsed() < 20000) {
      QTest::qWait(20);
    }
    QTest::qWait(300);  // the window has been shown and polished by now
    program.kill();
    program.waitForFinished(20000);
    QCOMPARE(QString::fromStdString(pelmora::ReadRecentFileSlot(0)),
             dir.filePath("-stylesheet=style.pmlog"));
    // Standard error is read only after the child has been killed and reaped, so the whole output
    // is present.
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // Any mention of a style sheet fails the test, and the errors are printed so the cause can be
    // seen.
    QVERIFY2(!errors.contains("stylesheet", Qt::CaseInsensitive), qPrintable(errors));
  }

  void fileSizeLimitFailsTheWritesWithoutEndingTheProgram() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Configuration and data are redirected into the temporary folder, so the /r registration
    // writes there and not into the user's real folders.
    environment.insert("XDG_CONFIG_HOME", QDir(home.path()).filePath("config"));
    environment.insert("XDG_DATA_HOME", QDir(home.path()).filePath("data"));
    program.setProcessEnvironment(environment);
    // 4 KiB: the icons do not fit.
    program.setChildProcessModifier([] {
      // The soft and hard limits are both 4096 bytes, so no file the child writes can grow past 4
      // KiB.
      const rlimit limit{4096, 4096};
      // The modifier runs in the child before the program starts, so only the viewer is limited.
      // Under POSIX, a write past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default.
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(PELMORALOG_PATH), {"/r"});
    QVERIFY(program.waitForFinished(20000));
    // A normal exit with code 0 shows the failed writes were reported as errors and no signal
    // ended the program.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }

  void slashRRegistersAndEndsWithoutAWindow() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QDir(home.path()).filePath("config"));
    environment.insert("XDG_DATA_HOME", QDir(home.path()).filePath("data"));
    // HOME is moved too, so anything placed relative to it also lands in the temporary folder.
    environment.insert("HOME", home.path());
    // No display at all: the switch must not need one.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PELMORALOG_PATH), {"/r"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(program.readAllStandardError().isEmpty(), "no window system was asked for");
    // The registration ran: the per-user data folder received the association.
    QVERIFY(!QDir(QDir(home.path()).filePath("data"))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                 .isEmpty());
  }

  void aboutCommandShowsTheAboutBox() {
    // With an empty argument list the window opens without a log.
    const std::unique_ptr<CPelmoraLogDlg> dlg = CPelmoraLogApp::CreateMainWindow({});
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QString title;
    QStringList texts;
    bool okIsDefault = false;
    // The closer's callback is given the modal box while it is up. It records the title, the
    // non-empty label texts and whether the only push button found is a default OK, then presses
    // Return.
    ModalCloser closer([&](QWidget* modal) {
      title = modal->windowTitle();
      for (const QLabel* label : modal->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
          texts << label->text();
        }
      }
      auto* ok = modal->findChild<QPushButton*>();
      okIsDefault = ok != nullptr && ok->text() == "OK" && ok->isDefault();
      QTest::keyClick(modal, Qt::Key_Return);
    });
    // The closer has to exist before the trigger, because the About box is up while the trigger
    // call is still running.
    Command(*dlg, command_id::kHelpAbout)->trigger();
    QVERIFY(closer.seen());
    QCOMPARE(title, QString("About PelmoraLog"));
    QVERIFY(texts.contains("PelmoraLog Version 4.1"));
    // Exactly two non-empty labels are expected, and one of them is the version line.
    QCOMPARE(texts.size(), 2);
    QVERIFY(okIsDefault);
    QVERIFY(!QApplication::activeModalWidget());
  }

  void systemCommandsSixteenToThirtyOneOpenAbout() {
    const std::unique_ptr<CPelmoraLogDlg> dlg = CPelmoraLogApp::CreateMainWindow({});
    dlg->show();
    int opened = 0;
    // The ids test both edges of the range: 16 and 31 open About, while 32 and 0 do not, so the
    // count must be 2.
    for (const int id : {16, 31, 32, 0}) {
      // A fresh closer for each id means seen() reflects only that id; reject closes whatever
      // opened.
      ModalCloser closer([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
      dlg->onSysCommand(id);
      // The 30 ms wait lets a dialog that was posted rather than opened at once still be caught.
      QTest::qWait(30);
      opened += closer.seen() ? 1 : 0;
    }
    QCOMPARE(opened, 2);
  }

  void f1OpensTheGuideInTheBrowser() {
    QUrl opened;
    // The opener is replaced, so no real browser starts. It keeps the URL and reports success.
    SetHelpUrlOpener([&opened](const QUrl& url) {
      opened = url;
      return pelmora::DocumentLaunch{true, {}};
    });
    CAboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    ModalCloser closer([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QTest::keyClick(&about, Qt::Key_F1);
    // The default opener is restored before the checks, because a failing QVERIFY returns at once
    // and would otherwise leave the fake installed.
    SetHelpUrlOpener({});
    // After a successful launch no message box may appear.
    QVERIFY(!closer.seen());
    QVERIFY(opened.isLocalFile());
    QVERIFY(opened.toLocalFile().endsWith(QStringLiteral("/index.html")));
    // The URL must point at a guide file that really exists.
    QVERIFY(QFileInfo(opened.toLocalFile()).isFile());
  }

  void helpCandidatesFollowTheProgram() {
    const QStringList candidates = HelpFileCandidates(QStringLiteral("/opt/pl/bin/pelmoralog"));
    // From a program at /opt/pl/bin/pelmoralog, the first candidate goes up from bin to /opt/pl
    // and then into share/doc/pelmoralog. value() gives an empty string when a candidate is
    // missing, so a short list fails the comparison and does not crash.
    QCOMPARE(candidates.value(0), QStringLiteral("/opt/pl/share/doc/pelmoralog/index.html"));
    QVERIFY(candidates.value(1).endsWith(QStringLiteral("/docs/help/index.html")));
  }

  void f1WhenTheBrowserCannotStartSaysSo() {
    SetHelpUrlOpener([](const QUrl&) {
      // The fake opener reports failure with a reason, which the dialog is expected to show
      // unchanged.
      return pelmora::DocumentLaunch{false, "No web browser is set up."};
    });
    CAboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QString message;
    QString reason;
    ModalCloser closer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      // A failing QVERIFY here returns only from the callback, and message stays empty, so the
      // later QCOMPAREs also fail.
      QVERIFY(box);
      message = box->text();
      reason = box->informativeText();
      box->accept();
    });
    QTest::keyClick(&about, Qt::Key_F1);
    SetHelpUrlOpener({});
    QVERIFY(closer.seen());
    // The main text is fixed, while the opener's reason goes into the informative text.
    QCOMPARE(message, QString("Failed to launch help."));
    QCOMPARE(reason, QString("No web browser is set up."));
  }

 private:
  // The folder lives as long as the test object, so the private environment outlasts every test.
  QTemporaryDir environment_;
};

QTEST_MAIN(AppStartTest)
#include "app_start_test.moc"
