/*
 * Checks the choice AutomaticEncoding makes on Windows: a UTF-8 sample gives UTF-8, and anything
 * else gives the encoding of the ANSI code page. The expected form of that encoding depends on
 * GetACP() on the machine running the test.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "logmodel/automatic_encoding.h"
#include "search_test_records.h"

namespace pelmora {
namespace {

using testing::MakeRecord;

// Windows reads UTF-8 when the sample is UTF-8, otherwise the ANSI code page.
TEST(AutomaticEncodingWin32, Utf8OrTheAnsiCodePage) {
  const std::vector<LogRecord> utf8 = {MakeRecord(1, 1, 1, "", "", "Grüße")};
  EXPECT_EQ(AutomaticEncoding(utf8.data(), 1), TextEncoding::Utf8());

  // When ForCodePage has no value for the page, the choice falls back to kLocale.
  const std::optional<TextEncoding> ansi = TextEncoding::ForCodePage(GetACP());
  const std::vector<LogRecord> cp1252 = {MakeRecord(1, 1, 1, "", "", "Gr\xFC\xDF")};
  const std::vector<LogRecord> ascii = {MakeRecord(1, 1, 1, "", "", "plain")};
  for (const auto* records : {&cp1252, &ascii}) {
    const TextEncoding chosen = AutomaticEncoding(records->data(), 1);
    if (GetACP() == CP_UTF8) {
      EXPECT_EQ(chosen, TextEncoding::Utf8());
    } else if (ansi) {
      EXPECT_EQ(chosen.GetKind(), TextEncoding::Kind::kSingleByte);
      EXPECT_EQ(chosen, *ansi);
    } else {
      EXPECT_EQ(chosen.GetKind(), TextEncoding::Kind::kLocale);  // a double-byte page
    }
  }
  if (GetACP() == 1252) {
    EXPECT_EQ(AutomaticEncoding(cp1252.data(), 1).Name(), "windows-1252");
  }
  // An empty sample never yields UTF-8.
  EXPECT_NE(AutomaticEncoding(nullptr, 0), TextEncoding::Utf8());
}

}  // namespace
}  // namespace pelmora
