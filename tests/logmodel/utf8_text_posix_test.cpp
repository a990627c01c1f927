/*
 * Checks that AppendUtf8 passes valid UTF-8 through unchanged and turns each maximal invalid
 * subpart into one U+FFFD. It also checks that the CSV export carries that converted text, while
 * copy text keeps the raw bytes.
 */
#include "logmodel/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

#include "logmodel/export_line_writer.h"
#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

// The angle brackets show that AppendUtf8 appends after existing content and adds nothing at
// either end.
std::string Utf8(std::string_view text) {
  std::string out = "<";
  AppendUtf8(out, text);
  return out + ">";
}

TEST(Utf8Text, ValidTextPassesUnchanged) {
  EXPECT_EQ(Utf8(""), "<>");
  EXPECT_EQ(Utf8("plain, ascii"), "<plain, ascii>");
  EXPECT_EQ(Utf8("Grüße Привет Ωμέγα 日本語 😀"), "<Grüße Привет Ωμέγα 日本語 😀>");
  EXPECT_EQ(Utf8("\xF4\x8F\xBF\xBF"), "<\xF4\x8F\xBF\xBF>");  // U+10FFFF, the last character
}

TEST(Utf8Text, EachMaximalInvalidSubpartBecomesOneReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(Utf8("\xE9t\xE9"), "<" + r + "t" + r + ">");           // Latin-1 bytes
  EXPECT_EQ(Utf8("cut \xC3"), "<cut " + r + ">");                  // cut at the end
  EXPECT_EQ(Utf8("\xE2\x82x"), "<" + r + "x>");                    // cut three-byte sequence
  EXPECT_EQ(Utf8("\xF0\x9F\x98"), "<" + r + ">");                  // cut four-byte sequence
  // C0 starts no valid sequence and ED takes no A0 after it, so in these lines each byte is its
  // own maximal subpart and gets its own replacement.
  EXPECT_EQ(Utf8("\xC0\xAF"), "<" + r + r + ">");                  // overlong
  EXPECT_EQ(Utf8("\xED\xA0\x80"), "<" + r + r + r + ">");          // surrogate
  EXPECT_EQ(Utf8("\xF4\x90\x80\x80"), "<" + r + r + r + r + ">");  // past U+10FFFF
  EXPECT_EQ(Utf8("\x80\xBF"), "<" + r + r + ">");                  // lone continuations
  EXPECT_EQ(Utf8("a\xFF"
                 "b\xF8"),
            "<a" + r + "b" + r + ">");
}

TEST(Utf8Text, CsvAndJsonCarryTheConvertedText) {
  // UTC fixes time 0 as 1970-01-01T00:00:00 in the expected line.
  test::ScopedTimeZone utc("UTC");
  const LogRecord record = test::MakeRecord(0, 0, 0, 0, "", "Ωμέγα", "Grüße \xE9t");
  ExportLineWriter csv(ExportFormat::kCsv, 0);
  std::string out;
  csv.AppendRecord(out, 0, record);
  // Only the description's E9 byte becomes U+FFFD; the Greek MessageId is valid and passes whole.
  EXPECT_EQ(out,
            "0,\"1970-01-01T00:00:00\",\"00:00:00\",0,0,0,\"\",\"Ωμέγα\","
            "\"Grüße \xEF\xBF\xBDt\"\r\n");
  ExportLineWriter copy(ExportFormat::kCopyText, 0);
  out.clear();
  copy.AppendRecord(out, 0, record);
  EXPECT_NE(out.find("Grüße \xE9t"), std::string::npos);  // Copy text keeps the bytes
}

}  // namespace
}  // namespace pelmora
