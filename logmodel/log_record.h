#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelmora {

// One event of the mail server's activity log, exactly as it lies in the file. The file is read in
// place through a memory mapping, so this layout is the in-memory layout as well.
struct LogRecord {
  static constexpr std::size_t kIpAddressWidth = 16;
  static constexpr std::size_t kMessageIdWidth = 20;
  static constexpr std::size_t kDescriptionWidth = 256;

  uint32_t time;  // seconds; rendered relative to the file's time base
  int32_t thread;
  int32_t object;
  int32_t event;
  uint32_t reserved;  // never shown, searched or copied
  char ipAddress[kIpAddressWidth];
  char messageId[kMessageIdWidth];
  char description[kDescriptionWidth];
};

inline constexpr std::size_t kRecordSize = 312;
static_assert(sizeof(LogRecord) == kRecordSize);
static_assert(offsetof(LogRecord, thread) == 4);
static_assert(offsetof(LogRecord, object) == 8);
static_assert(offsetof(LogRecord, event) == 12);
static_assert(offsetof(LogRecord, ipAddress) == 20);
static_assert(offsetof(LogRecord, messageId) == 36);
static_assert(offsetof(LogRecord, description) == 56);
static_assert(std::endian::native == std::endian::little, "log files are little-endian");

// Record indices are 32-bit, so a file never yields more than this many records.
inline constexpr uint64_t kMaxRecordCount = UINT32_MAX;

// Whole records in a file of `fileSize` bytes; trailing partial bytes are ignored.
constexpr uint32_t RecordCountForSize(uint64_t fileSize) {
  const uint64_t count = fileSize / kRecordSize;
  return count > kMaxRecordCount ? static_cast<uint32_t>(kMaxRecordCount)
                                 : static_cast<uint32_t>(count);
}

// A text field ends at its first NUL or at the end of the field, whichever comes first; a field
// filled to the brim has no terminator and must never be read past.
inline std::string_view BoundedText(const char* field, std::size_t width) {
  const void* nul = std::memchr(field, 0, width);
  return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width};
}

inline std::string_view IpAddressText(const LogRecord& r) {
  return BoundedText(r.ipAddress, LogRecord::kIpAddressWidth);
}
inline std::string_view MessageIdText(const LogRecord& r) {
  return BoundedText(r.messageId, LogRecord::kMessageIdWidth);
}
inline std::string_view DescriptionText(const LogRecord& r) {
  return BoundedText(r.description, LogRecord::kDescriptionWidth);
}

}  // namespace pelmora
