/*
 * Test helpers: records built field by field on zeroed memory, temporary log files in their own
 * fresh directories with write, append and resize, and a scoped change of the process time zone
 * through the environment. TempLogFile removes its whole directory on destruction. ScopedTimeZone
 * restores TZ, or its absence, when it goes out of scope.
 */
#include "logmodel/log_file_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "logmodel/utf8_path.h"

namespace pelmora::test {

namespace {

// Copies at most width bytes and adds no terminator. Shorter text ends at a NUL only because
// MakeRecord zeroes the record first.
void PutText(char* field, std::size_t width, std::string_view text) {
  // An empty view may carry a null pointer, which memcpy must not be given even for 0 bytes.
  if (!text.empty()) {
    std::memcpy(field, text.data(), std::min(width, text.size()));
  }
}

// Draws random names until create_directory returns true, which it does only when it made the
// directory, so an existing one is never reused.
std::string MakeTempDirectory() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    const std::filesystem::path candidate = base / ("pelmora-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      return Utf8FromPath(candidate);
    }
  }
}

}  // namespace

LogRecord MakeRecord(uint32_t time, int32_t thread, int32_t object, int32_t event,
                     std::string_view ip, std::string_view messageId,
                     std::string_view description) {
  LogRecord record;
  // Zeroes padding and the unused tail of every text field, so shorter texts end in NUL and the
  // bytes written to a file are fully defined.
  std::memset(&record, 0, sizeof record);
  record.time = time;
  record.thread = thread;
  record.object = object;
  record.event = event;
  PutText(record.ipAddress, LogRecord::kIpAddressWidth, ip);
  PutText(record.messageId, LogRecord::kMessageIdWidth, messageId);
  PutText(record.description, LogRecord::kDescriptionWidth, description);
  return record;
}

// Each object gets its own directory, so two TempLogFiles never share a file even with the same
// name.
TempLogFile::TempLogFile(std::string_view name)
    : directory_(MakeTempDirectory()),
      path_(Utf8FromPath(PathFromUtf8(directory_) / PathFromUtf8(std::string(name)))) {}

TempLogFile::~TempLogFile() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(PathFromUtf8(directory_), ignored);
}

void TempLogFile::WriteRecords(const std::vector<LogRecord>& records) const {
  // The records are written as raw memory, so the file holds the in-memory LogRecord layout back
  // to back.
  WriteBytes(std::string_view(reinterpret_cast<const char*>(records.data()),
                              records.size() * sizeof(LogRecord)));
}

void TempLogFile::WriteBytes(std::string_view bytes) const {
  std::ofstream out(PathFromUtf8(path_), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Any failure in opening or writing leaves the stream failed and is thrown with the path.
  if (!out) {
    throw std::runtime_error("cannot write " + path_);
  }
}

void TempLogFile::AppendRecords(const std::vector<LogRecord>& records) const {
  AppendBytes(std::string_view(reinterpret_cast<const char*>(records.data()),
                               records.size() * sizeof(LogRecord)));
}

void TempLogFile::AppendBytes(std::string_view bytes) const {
  std::ofstream out(PathFromUtf8(path_), std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot append to " + path_);
  }
}

void TempLogFile::Resize(uint64_t size) const {
  std::filesystem::resize_file(PathFromUtf8(path_), size);
}

}  // namespace pelmora::test

namespace pelmora::test {

void SetEnvironmentVariable(const char* name, const char* value) {
#ifdef _WIN32
  // With an empty value, _putenv_s removes the variable, matching unsetenv below.
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

namespace {

void SetTimeZone(const char* tz) {
  SetEnvironmentVariable("TZ", tz);
#ifdef _WIN32
  _tzset();
#else
  // tzset makes the C library reread TZ; without it, local-time conversions could keep the old
  // zone.
  tzset();
#endif
}

}  // namespace

ScopedTimeZone::ScopedTimeZone(const char* tz) {
  // The returned text is copied into previous_ before SetTimeZone changes the environment, which
  // may invalidate the pointer.
  if (const char* previous = std::getenv("TZ")) {
    hadPrevious_ = true;
    previous_ = previous;
  }
  SetTimeZone(tz);
}

ScopedTimeZone::~ScopedTimeZone() {
  // When TZ was absent, it is removed again rather than left set to an empty value.
  SetTimeZone(hadPrevious_ ? previous_.c_str() : nullptr);
}

}  // namespace pelmora::test
