#include "logmodel/automatic_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "search_test_records.h"

namespace pelmora {
namespace {

using testing::MakeRecord;

bool LooksUtf8(const std::vector<LogRecord>& records) {
  return SampleLooksUtf8(records.data(), static_cast<uint32_t>(records.size()));
}

LogRecord Described(std::string_view description) {
  return MakeRecord(1, 1, 1, "10.0.0.1", "<a@b>", description);
}

TEST(AutomaticEncoding, SampleOfUtf8Text) {
  EXPECT_FALSE(SampleLooksUtf8(nullptr, 5));
  EXPECT_FALSE(LooksUtf8({}));
  // ASCII alone says nothing: any of the sets reads it alike.
  EXPECT_FALSE(LooksUtf8({Described("plain"), Described("text")}));
  EXPECT_TRUE(LooksUtf8({Described("plain"), Described("Grüße aus Αθήνα")}));
  EXPECT_TRUE(LooksUtf8({MakeRecord(1, 1, 1, "", "<Москва@x>", "")}));
  // windows-1252 bytes are no UTF-8, wherever they are.
  EXPECT_FALSE(
      LooksUtf8({Described("Gr\xFC\xDF"
                           "e")}));
  EXPECT_FALSE(LooksUtf8({Described("Grüße"), Described("Gr\xFC\xDF"
                                                        "e")}));
  EXPECT_FALSE(LooksUtf8({Described("Grüße"), MakeRecord(1, 1, 1, "", "<\xFC@x>", "")}));
}

TEST(AutomaticEncoding, CharacterCutAtTheEndOfAFullFieldIsStillUtf8) {
  // 18 letters and the first two bytes of "€": the field is full and has no terminator.
  const LogRecord cutId = MakeRecord(1, 1, 1, "", "abcdefghijklmnopqr\xE2\x82", "Grüße");
  ASSERT_EQ(MessageIdText(cutId).size(), LogRecord::kMessageIdWidth);
  EXPECT_TRUE(LooksUtf8({cutId}));
  // "ü", padding, and the first two bytes of "€" filling the description to its last byte.
  const std::string description =
      "ü" + std::string(LogRecord::kDescriptionWidth - 4, 'x') + "\xE2\x82";
  ASSERT_EQ(DescriptionText(Described(description)).size(), LogRecord::kDescriptionWidth);
  EXPECT_TRUE(LooksUtf8({Described(description)}));
  // Cut anywhere but at the end, it is not UTF-8.
  EXPECT_FALSE(LooksUtf8({Described("Grüße \xE2\x82 mehr")}));
}

TEST(AutomaticEncoding, OnlyTheFirstAndLastRecordsAreSampled) {
  std::vector<LogRecord> records(20000, Described("Grüße"));
  records[10000] = Described(
      "Gr\xFC\xDF"
      "e");
  EXPECT_TRUE(LooksUtf8(records));  // the middle is not read
  records[20000 - 1] = Described(
      "Gr\xFC\xDF"
      "e");
  EXPECT_FALSE(LooksUtf8(records));
  // A short log is read whole, including where the head and the tail would overlap.
  std::vector<LogRecord> shortLog(6000, Described("ascii"));
  shortLog[5000] = Described("Grüße");
  EXPECT_TRUE(LooksUtf8(shortLog));
  shortLog[4500] = Described("\xFC");
  EXPECT_FALSE(LooksUtf8(shortLog));
}

// An open log's sample is read from the file: the same records decide as in memory.
TEST(AutomaticEncoding, AnOpenLogIsSampledLikeItsRecordsInMemory) {
  std::vector<LogRecord> records(20000, Described("Grüße"));
  records[10000] = Described("Gr\xFC\xDF");
  const auto openLooksUtf8 = [](const std::vector<LogRecord>& written) {
    test::TempLogFile file;
    file.WriteRecords(written);
    OpenLog log;
    EXPECT_TRUE(log.LoadRecords(file.path().c_str()));
    return SampleLooksUtf8(log);
  };
  EXPECT_TRUE(openLooksUtf8(records));
  records[20000 - 1] = Described("Gr\xFC\xDF");
  EXPECT_FALSE(openLooksUtf8(records));
  records[20000 - 1] = Described("ascii");
  records[0] = Described("\xFC");
  EXPECT_FALSE(openLooksUtf8(records));
  EXPECT_FALSE(openLooksUtf8({Described("ascii")}));
  EXPECT_TRUE(openLooksUtf8({Described("ascii"), Described("Ελλάδα")}));
  EXPECT_FALSE(SampleLooksUtf8(OpenLog()));
}

}  // namespace
}  // namespace pelmora
