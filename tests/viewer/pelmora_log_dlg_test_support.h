#pragma once

// Helpers shared by the main window's tests: small log files with known records, a private
// settings folder per test, and access to the window's controls by their numbers.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logmodel/log_record.h"
#include "session/list_columns.h"
#include "session/record_rows.h"
#include "viewer/column_header_controller.h"
#include "viewer/control_ids.h"
#include "viewer/live_log_driver.h"
#include "viewer/pelmora_log_dlg.h"
#include "viewer/record_list_view.h"
#include "viewer/status_bar_panel.h"

namespace dlg_test {

// Fills a text field; a text as long as the field is stored without a terminator.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

inline pelmora::LogRecord Record(uint32_t time, int32_t thread, int32_t object, int32_t event,
                                 const char* ip, const char* messageId, const char* description) {
  pelmora::LogRecord record;
  std::memset(&record, 0, sizeof record);
  record.time = time;
  record.thread = thread;
  record.object = object;
  record.event = event;
  CopyField(record.ipAddress, ip);
  CopyField(record.messageId, messageId);
  CopyField(record.description, description);
  return record;
}

inline bool WriteLog(const QString& path, const std::vector<pelmora::LogRecord>& records) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return false;
  }
  const auto bytes = static_cast<qint64>(records.size() * sizeof(pelmora::LogRecord));
  return file.write(reinterpret_cast<const char*>(records.data()), bytes) == bytes;
}

// Thirty records whose fields make every search field tell them apart. Record 0's Description
// gives the time base 0, so with TZ=UTC record i shows the time of day i seconds after midnight.
//  - Thread: i % 3; Object: 1000 + i; Event: 135 for records 4 and 10, 136 for 25, else 100;
//  - IP: "10.1.2.3" for even i, "10.10.0.1" for odd i, except "192.168.0.9" for 29;
//  - MessageId: "abc" for 7, "AbC" for 8, "abcd" for 9, else "m<i>";
//  - Description: "Log opened 0" for 0, "Spam from mailer" for 4 and 25, "SPAM" for 10,
//    "Delivered to box" for 12, else "Session <i>".
inline std::vector<pelmora::LogRecord> SampleRecords() {
  std::vector<pelmora::LogRecord> records;
  for (int i = 0; i < 30; ++i) {
    const int32_t event = (i == 4 || i == 10) ? 135 : (i == 25 ? 136 : 100);
    const char* ip = i == 29 ? "192.168.0.9" : (i % 2 == 0 ? "10.1.2.3" : "10.10.0.1");
    const std::string messageId = i == 7   ? "abc"
                                  : i == 8 ? "AbC"
                                  : i == 9 ? "abcd"
                                           : "m" + std::to_string(i);
    std::string description = "Session " + std::to_string(i);
    if (i == 0) {
      description = "Log opened 0";
    } else if (i == 4 || i == 25) {
      description = "Spam from mailer";
    } else if (i == 10) {
      description = "SPAM";
    } else if (i == 12) {
      description = "Delivered to box";
    }
    records.push_back(Record(static_cast<uint32_t>(i), i % 3, 1000 + i, event, ip,
                             messageId.c_str(), description.c_str()));
  }
  return records;
}

// A private settings and data folder and the UTC zone, before anything reads either.
inline void UsePrivateEnvironment(const QTemporaryDir& dir) {
  qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath("config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath("data").toLocal8Bit());
  qputenv("TZ", "UTC");
  tzset();
}

// Closes the next modal window that appears (a message box, a file dialog) with `action` once it
// is up, and records its text.
class ModalCloser : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;
  explicit ModalCloser(Action action) : action_(std::move(action)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        timer_.stop();
        seen_ = true;
        action_(modal);
      }
    });
    timer_.start();
  }
  bool seen() const { return seen_; }

 private:
  Action action_;
  QTimer timer_;
  bool seen_ = false;
};

// The window is reached as a user reaches it: its controls by their "controlId" property, its
// menu commands by their "commandId" property, and what they show.
inline QWidget* Control(const CPelmoraLogDlg& dlg, int id) {
  for (QWidget* widget : dlg.findChildren<QWidget*>()) {
    if (widget->property(kControlIdProperty).toInt() == id) {
      return widget;
    }
  }
  return nullptr;
}

// Only what the menus hold now: a recent file's entry the menu dropped may linger until the
// event loop deletes it.
inline QAction* Command(const CPelmoraLogDlg& dlg, int id) {
  for (const QAction* menuAction : dlg.findChild<QMenuBar*>()->actions()) {
    const QMenu* menu = menuAction->menu();
    for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>{}) {
      if (action->property(kCommandIdProperty).toInt() == id) {
        return action;
      }
    }
  }
  return nullptr;
}

inline QAbstractButton* Button(const CPelmoraLogDlg& dlg, int id) {
  return qobject_cast<QAbstractButton*>(Control(dlg, id));
}

inline QComboBox* FieldCombo(const CPelmoraLogDlg& dlg) {
  return qobject_cast<QComboBox*>(Control(dlg, control_id::kFieldCombo));
}

inline QLineEdit* ContainingEdit(const CPelmoraLogDlg& dlg) {
  return qobject_cast<QLineEdit*>(Control(dlg, control_id::kContainingEdit));
}

inline RecordListView* List(const CPelmoraLogDlg& dlg) {
  return qobject_cast<RecordListView*>(Control(dlg, control_id::kRecordList));
}

// What the list shows in its rows, as the tests read it.
class ShownRows {
 public:
  explicit ShownRows(const pelmora::RecordRows& rows) : rows_(rows) {}
  uint32_t itemCount() const { return rows_.RowCount(); }
  QString cellText(uint32_t row, int column) const {
    return QString::fromLocal8Bit(rows_.CellText(row, column));
  }
  std::optional<bool> rowFlagged(uint32_t row) const { return rows_.RowFlagged(row); }
  std::optional<uint32_t> recordAt(uint32_t row) const { return rows_.RecordAt(row); }

 private:
  const pelmora::RecordRows& rows_;
};

inline std::optional<ShownRows> Model(const CPelmoraLogDlg& dlg) {
  return ShownRows(*List(dlg)->rows());
}

inline StatusBarPanel* Status(const CPelmoraLogDlg& dlg) {
  return dlg.findChild<StatusBarPanel*>();
}

inline QMenu* FileMenu(const CPelmoraLogDlg& dlg) {
  return dlg.findChild<QMenuBar*>()->actions().constFirst()->menu();
}

// The look at the open log's file that a change notification or the timer starts.
inline LiveLogDriver* LiveLog(const CPelmoraLogDlg& dlg) {
  return dlg.findChild<LiveLogDriver*>();
}

inline bool FlaggedOnlyChecked(const CPelmoraLogDlg& dlg) {
  return Button(dlg, control_id::kFlaggedOnlyCheck)->isChecked();
}

// The records the list marks flagged, in row order.
inline std::vector<uint32_t> Flags(const CPelmoraLogDlg& dlg) {
  std::vector<uint32_t> flags;
  const std::optional<ShownRows> model = Model(dlg);
  for (uint32_t row = 0; row < model->itemCount(); ++row) {
    if (model->rowFlagged(row) == std::optional<bool>(true)) {
      flags.push_back(*model->recordAt(row));
    }
  }
  return flags;
}

// Edit > Go to: types `target` in the dialog and presses Enter. The dialog's objection, if it
// stays open with one (it is then cancelled), or empty.
inline QString GoTo(CPelmoraLogDlg& dlg, const QString& target) {
  QString problem;
  QDialog* asked = nullptr;
  ModalCloser closer([&](QWidget* modal) {
    asked = qobject_cast<QDialog*>(modal);
    auto* edit = modal->findChild<QLineEdit*>("goToTarget");
    edit->selectAll();
    QTest::keyClicks(edit, target);
    QTest::keyClick(edit, Qt::Key_Return);
    if (modal->isVisible()) {
      problem = modal->findChild<QLabel*>("goToProblem")->text();
      asked->reject();
    }
  });
  Command(dlg, command_id::kGoTo)->trigger();
  // The window's keys work again once it is the active window, as it is after a dialog closes.
  dlg.activateWindow();
  [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&dlg);
  return problem;
}

// Picks a field, types the text into the Containing box and presses Enter there, as a user does.
inline void Search(CPelmoraLogDlg& dlg, int field, const QString& text) {
  FieldCombo(dlg)->setCurrentIndex(field);
  QLineEdit* edit = ContainingEdit(dlg);
  edit->clear();
  edit->setFocus();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

inline std::vector<int64_t> SelectedRows(const CPelmoraLogDlg& dlg) {
  std::vector<int64_t> rows;
  for (int64_t row = List(dlg)->nextSelectedRow(-1); row >= 0;
       row = List(dlg)->nextSelectedRow(row)) {
    rows.push_back(row);
  }
  return rows;
}

// A shown main window for `commandLine`; its initialisation has run.
// Each window starts without the flags an earlier test left kept for its log (the kept flags
// live beside the settings, in the test program's own config folder).
inline std::unique_ptr<CPelmoraLogDlg> ShowWindow(const std::string& commandLine) {
  if (const QString config = qEnvironmentVariable("XDG_CONFIG_HOME"); !config.isEmpty()) {
    QDir(QDir(config).filePath("pelmoralog/flags")).removeRecursively();
  }
  auto dlg = std::make_unique<CPelmoraLogDlg>(commandLine);
  dlg->show();
  if (!QTest::qWaitForWindowExposed(dlg.get())) {
    return nullptr;
  }
  return dlg;
}

}  // namespace dlg_test
