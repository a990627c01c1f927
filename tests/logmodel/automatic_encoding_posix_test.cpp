#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "logmodel/automatic_encoding.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "search_test_records.h"

namespace pelmora {
namespace {

using testing::MakeRecord;

// Linux reads a log in the locale's encoding, except that under a locale that is not UTF-8 (the C
// locale of a service or a script) a log that plainly is UTF-8 is read as UTF-8.
TEST(AutomaticEncodingPosix, TheLocaleUnlessItIsNotUtf8AndTheSampleIs) {
  const std::vector<LogRecord> utf8 = {MakeRecord(1, 1, 1, "", "", "Grüße")};
  const std::vector<LogRecord> cp1252 = {MakeRecord(1, 1, 1, "", "", "Gr\xFC\xDF")};
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_EQ(AutomaticEncoding(utf8.data(), 1).GetKind(), TextEncoding::Kind::kLocale);
  EXPECT_EQ(AutomaticEncoding(cp1252.data(), 1).GetKind(), TextEncoding::Kind::kLocale);
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  EXPECT_EQ(AutomaticEncoding(utf8.data(), 1).GetKind(), TextEncoding::Kind::kUtf8);
  EXPECT_EQ(AutomaticEncoding(cp1252.data(), 1).GetKind(), TextEncoding::Kind::kLocale);
  EXPECT_EQ(AutomaticEncoding(nullptr, 0).GetKind(), TextEncoding::Kind::kLocale);
  std::setlocale(LC_ALL, before.c_str());
}

// Another process cut the log after it was counted: the records past the cut are not looked at,
// and the sample of what is left decides.
TEST(AutomaticEncodingPosix, ALogCutUnderTheSampleIsReadAsFarAsItGoes) {
  std::vector<LogRecord> records(20000, MakeRecord(1, 1, 1, "", "", "ascii"));
  records[0] = MakeRecord(1, 1, 1, "", "", "Ёлка");
  records[20000 - 1] = MakeRecord(1, 1, 1, "", "", "Gr\xFC\xDF");
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_FALSE(SampleLooksUtf8(log));
  file.Resize(uint64_t{100} * kRecordSize);
  ASSERT_EQ(log.RecordCount(), 20000u);  // not looked at again yet
  EXPECT_TRUE(SampleLooksUtf8(log));
  file.Resize(0);
  EXPECT_FALSE(SampleLooksUtf8(log));
}

}  // namespace
}  // namespace pelmora
