#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/log_record.h"

namespace pelmora::test {

// A record with the given fields; texts longer than their field are cut to the field width
// (a text of exactly the width fills the field without a terminator).
LogRecord MakeRecord(uint32_t time = 0, int32_t thread = 0, int32_t object = 0, int32_t event = 0,
                     std::string_view ip = {}, std::string_view messageId = {},
                     std::string_view description = {});

// A uniquely named file in a fresh temporary directory, removed with the directory when the
// object goes out of scope. Names and paths are UTF-8, as everywhere in the program.
class TempLogFile {
 public:
  explicit TempLogFile(std::string_view name = "test.pmlog");
  ~TempLogFile();
  TempLogFile(const TempLogFile&) = delete;
  TempLogFile& operator=(const TempLogFile&) = delete;

  const std::string& path() const { return path_; }
  const std::string& directory() const { return directory_; }

  // Replaces the file's content with the records, back to back.
  void WriteRecords(const std::vector<LogRecord>& records) const;
  // Replaces the file's content with raw bytes.
  void WriteBytes(std::string_view bytes) const;
  // Appends to the file as a writer that keeps it open would, without cutting it first (which a
  // mapped file on Windows does not allow).
  void AppendRecords(const std::vector<LogRecord>& records) const;
  void AppendBytes(std::string_view bytes) const;
  // Sets the file's size; growing it leaves a hole that reads as zeros and uses no disk.
  void Resize(uint64_t size) const;

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace pelmora::test

namespace pelmora::test {

// Sets (or, with null, removes) an environment variable of this process.
void SetEnvironmentVariable(const char* name, const char* value);

// Sets the process's time zone (a TZ value such as "UTC" or "CET-1CEST,M3.5.0,M10.5.0/3") for
// the life of the object and restores the previous one afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool hadPrevious_ = false;
  std::string previous_;
};

}  // namespace pelmora::test
