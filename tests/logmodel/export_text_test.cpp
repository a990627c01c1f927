/*
 * Pins the plain-text line that AppendExportLine builds: seven fields joined by a comma and two
 * spaces and ended by CRLF. The time of day is taken relative to a time base and shown as --:--:--
 * when it cannot be converted. Numbers are written in full, and text fields are copied as stored
 * except for control bytes. The fixture sets the time zone to UTC, so the times shown do not
 * depend on the machine.
 */
#include "logmodel/export_text.h"

#include <gtest/gtest.h>

#include <string>

#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;

class ExportTextTest : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
};

TEST_F(ExportTextTest, HeaderUsesPlainCommas) {
  EXPECT_EQ(kExportHeader, "Time,Thread,Object,Event,IP,MessageId,Description\r\n");
}

TEST_F(ExportTextTest, LineJoinsTheSevenFields) {
  std::string out;
  // 59 seconds with base 0 gives 00:00:59, and the empty message id still keeps its separator.
  AppendExportLine(out, MakeRecord(59, 7, -1, 135, "10.0.0.1", "", "x"), 0);
  EXPECT_EQ(out, "00:00:59,  7,  -1,  135,  10.0.0.1,  ,  x\r\n");
}

TEST_F(ExportTextTest, LinesAreAppended) {
  std::string out(kExportHeader);
  // 3725 seconds is 1 h 2 min 5 s, hence 01:02:05; the comma inside the description is written
  // unquoted.
  AppendExportLine(out, MakeRecord(3725, 1, 2, 3, "a", "b", "c, with comma"), 0);
  // The base is subtracted first: 3786 - 60 = 3726 seconds, which gives 01:02:06.
  AppendExportLine(out, MakeRecord(3726 + 60, 4, 5, 6), 60);
  EXPECT_EQ(out,
            "Time,Thread,Object,Event,IP,MessageId,Description\r\n"
            "01:02:05,  1,  2,  3,  a,  b,  c, with comma\r\n"
            "01:02:06,  4,  5,  6,  ,  ,  \r\n");
}

TEST_F(ExportTextTest, NumbersAreWrittenInFull) {
  std::string out;
  AppendExportLine(out, MakeRecord(0, INT32_MIN, INT32_MAX, 0), 0);
  EXPECT_EQ(out, "00:00:00,  -2147483648,  2147483647,  0,  ,  ,  \r\n");
}

TEST_F(ExportTextTest, FullWidthTextsEndAtTheirFields) {
  const std::string ip(16, 'i');
  const std::string id(20, 'm');
  const std::string text(256, 'd');
  // The second record sits right after the first, so reading past a full field would pick up its
  // bytes; the line must stop at each field's width.
  const LogRecord records[2] = {MakeRecord(0, INT32_MIN, INT32_MIN, INT32_MIN, ip, id, text),
                                MakeRecord(0x41414141, 1, 1, 1, "next", "next", "next")};
  std::string out;
  AppendExportLine(out, records[0], 0);
  EXPECT_EQ(out, "00:00:00,  -2147483648,  -2147483648,  -2147483648,  " + ip + ",  " + id + ",  " +
                     text + "\r\n");
}

TEST_F(ExportTextTest, UnconvertibleTimeIsAPlaceholder) {
  std::string out;
  // Time 10 with base 11 gives an offset of -1, which is shown as the placeholder.
  AppendExportLine(out, MakeRecord(10, 1, 2, 3, "ip", "id", "text"), 11);
  EXPECT_EQ(out, "--:--:--,  1,  2,  3,  ip,  id,  text\r\n");
}

TEST_F(ExportTextTest, TextBytesAreCopiedAsStored) {
  // Except the control character: in the C locale, on either platform, it is a caret form.
  std::string out;
  // The tab in the description stays raw while 0x01 becomes ^A, so the caret form does not apply
  // to every byte below 0x20.
  AppendExportLine(out, MakeRecord(0, 0, 0, 0, "", "\xff\x01", "caf\xc3\xa9\t\"q\""), 0);
  EXPECT_EQ(out, "00:00:00,  0,  0,  0,  ,  \xff^A,  caf\xc3\xa9\t\"q\"\r\n");
}

}  // namespace
}  // namespace pelmora
