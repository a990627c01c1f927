#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/utf8_path.h"
#include "session/list_columns.h"
#include "session/log_session.h"

namespace pelmora::test {

inline constexpr uint32_t kJuly3At2200 = 1720044000;  // 2024-07-03 22:00:00 UTC
inline constexpr uint32_t kDay = 86400;

// `count` records a minute apart from `start`; the thread names the log and the record
// (log x 100 + record), event 135 on the even records, the description "log<log>".
inline std::vector<LogRecord> Minutes(uint32_t start, uint32_t count, int32_t log) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(MakeRecord(start + 60 * i, log * 100 + static_cast<int32_t>(i), 0,
                                 i % 2 == 0 ? 135 : 100, "10.0.0.1", "",
                                 "log" + std::to_string(log)));
  }
  return records;
}

// Logs written side by side into one folder, and a session to open them in.
class LogSetFixture : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<LogRecord>& records) {
    const std::string path = folder_.directory() + "/" + name;
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(LogRecord)));
    return path;
  }

  void Append(const std::string& path, const std::vector<LogRecord>& records) {
    AppendBytes(path, std::string(reinterpret_cast<const char*>(records.data()),
                                  records.size() * sizeof(LogRecord)));
  }

  void AppendBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The thread of each row, which says which log and record it shows.
  static std::vector<std::string> ThreadsOf(const LogSession& session) {
    std::vector<std::string> threads;
    for (uint32_t row = 0; row < session.RowCount(); ++row) {
      threads.push_back(session.Rows().CellText(row, static_cast<int>(ListColumn::kThread)));
    }
    return threads;
  }
  std::vector<std::string> Threads() const { return ThreadsOf(session_); }

  ScopedTimeZone utc_{"UTC"};
  TempLogFile folder_{"unused.bin"};
  LogSession session_;
};

}  // namespace pelmora::test
