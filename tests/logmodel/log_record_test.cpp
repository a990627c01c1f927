/*
 * Checks the 312-byte record layout. The tests cover how many whole records a file size holds,
 * with the count capped at UINT32_MAX, the field offsets and byte order, and that the text readers
 * stop at the first NUL or at the end of their field.
 */
#include "logmodel/log_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using test::MakeRecord;

TEST(RecordCount, IgnoresTrailingPartialRecords) {
  EXPECT_EQ(RecordCountForSize(0), 0u);
  // 311 bytes is short of one record. 623 is one byte short of two, so it still counts one, and
  // 625 counts two.
  EXPECT_EQ(RecordCountForSize(311), 0u);
  EXPECT_EQ(RecordCountForSize(312), 1u);
  EXPECT_EQ(RecordCountForSize(623), 1u);
  EXPECT_EQ(RecordCountForSize(625), 2u);
}

TEST(RecordCount, UsesTheFull64BitSize) {
  constexpr uint64_t kFiveGiB = 5ull << 30;
  // 5 GiB is 5368709120 bytes, and divided by 312 that is 17207401 whole records, a size past
  // 32-bit arithmetic.
  EXPECT_EQ(RecordCountForSize(kFiveGiB), 17207401u);
}

TEST(RecordCount, IsCappedAtTheLargestRecordIndex) {
  // Exactly UINT32_MAX whole records. Any larger size still counts UINT32_MAX, and one byte less
  // drops the last whole record.
  constexpr uint64_t kLastWhole = uint64_t{UINT32_MAX} * kRecordSize;
  EXPECT_EQ(RecordCountForSize(kLastWhole), UINT32_MAX);
  EXPECT_EQ(RecordCountForSize(kLastWhole - 1), UINT32_MAX - 1);
  EXPECT_EQ(RecordCountForSize(kLastWhole + kRecordSize), UINT32_MAX);
  EXPECT_EQ(RecordCountForSize(UINT64_MAX), UINT32_MAX);
}

TEST(RecordFields, ReadTheLayoutAtItsOffsets) {
  const LogRecord record =
      MakeRecord(0x01020304, -2147483647 - 1, -1, 135, "10.0.0.1", "<id@host>", "hello");
  unsigned char bytes[kRecordSize];
  std::memcpy(bytes, &record, sizeof bytes);
  // Time is at offset 0 and thread at 4, so byte 7 is the high byte of -2^31. Text fields start at
  // 20, 36 and 56 with widths 16, 20 and 256, so the description ends at byte 312.
  EXPECT_EQ(bytes[0], 0x04);  // little-endian
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(bytes[7], 0x80);  // -2^31
  // The string stops at the NUL after the text, which MakeRecord left from zeroing.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes) + 20), "10.0.0.1");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes) + 36), "<id@host>");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes) + 56), "hello");
  EXPECT_EQ(IpAddressText(record), "10.0.0.1");
  EXPECT_EQ(MessageIdText(record), "<id@host>");
  EXPECT_EQ(DescriptionText(record), "hello");
}

TEST(RecordFields, FullWidthTextStopsAtTheEndOfItsField) {
  // Every field is filled to the brim and followed by non-zero bytes: the reader must stop at
  // the field's end, not at the next NUL.
  std::vector<LogRecord> records = {
      MakeRecord(1, 2, 3, 4, std::string(16, 'i'), std::string(20, 'm'), std::string(256, 'd')),
      MakeRecord(0x37373737, 5, 6, 7, "x", "y", "z")};
  EXPECT_EQ(IpAddressText(records[0]), std::string(16, 'i'));
  EXPECT_EQ(MessageIdText(records[0]), std::string(20, 'm'));
  EXPECT_EQ(DescriptionText(records[0]), std::string(256, 'd'));
}

TEST(RecordFields, EmptyTextsAreEmpty) {
  const LogRecord record = MakeRecord();
  EXPECT_TRUE(IpAddressText(record).empty());
  EXPECT_TRUE(MessageIdText(record).empty());
  EXPECT_TRUE(DescriptionText(record).empty());
}

TEST(RecordFields, TextEndsAtItsFirstNul) {
  LogRecord record = MakeRecord(0, 0, 0, 0, "1.2.3.4");
  record.ipAddress[9] = 'X';  // bytes after the terminator are not part of the text
  EXPECT_EQ(IpAddressText(record), "1.2.3.4");
}

}  // namespace
}  // namespace pelmora
