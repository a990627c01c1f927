#pragma once

// Helpers shared by the main window's tests: small log files with known records, a private
// settings folder per test, and access to the window's controls by their numbers.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "logmodel/log_record.h"
#include "session/list_columns.h"
#include "session/record_rows.h"
#include "viewer/control_ids.h"
#include "viewer/pelmora_log_dlg.h"
#include "viewer/record_list_view.h"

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

// The text a row of the list shows in a column.
inline QString CellText(const RecordListView& list, uint32_t row, int column) {
  return QString::fromLocal8Bit(list.rows()->CellText(row, column));
}

inline QWidget* Control(const CPelmoraLogDlg& dlg, int id) {
  return dlg.control(id);
}

inline QAbstractButton* Button(const CPelmoraLogDlg& dlg, int id) {
  return qobject_cast<QAbstractButton*>(dlg.control(id));
}

inline QComboBox* FieldCombo(const CPelmoraLogDlg& dlg) {
  return qobject_cast<QComboBox*>(dlg.control(control_id::kFieldCombo));
}

inline QLineEdit* ContainingEdit(const CPelmoraLogDlg& dlg) {
  return qobject_cast<QLineEdit*>(dlg.control(control_id::kContainingEdit));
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

inline std::vector<uint32_t> Flags(const CPelmoraLogDlg& dlg) {
  return dlg.flaggedList().Indices();
}

inline std::vector<int64_t> SelectedRows(const CPelmoraLogDlg& dlg) {
  std::vector<int64_t> rows;
  for (int64_t row = dlg.recordList()->nextSelectedRow(-1); row >= 0;
       row = dlg.recordList()->nextSelectedRow(row)) {
    rows.push_back(row);
  }
  return rows;
}

// A shown main window for `commandLine`; its initialisation has run.
inline std::unique_ptr<CPelmoraLogDlg> ShowWindow(const std::string& commandLine) {
  auto dlg = std::make_unique<CPelmoraLogDlg>(commandLine);
  dlg->show();
  if (!QTest::qWaitForWindowExposed(dlg.get())) {
    return nullptr;
  }
  return dlg;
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

}  // namespace dlg_test
