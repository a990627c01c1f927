#include <gtest/gtest.h>

#include <vector>

#include "logmodel/automatic_encoding.h"
#include "search_test_records.h"

namespace pelmora {
namespace {

using testing::MakeRecord;

// Linux reads a log in the locale's encoding whatever its bytes look like.
TEST(AutomaticEncodingPosix, TheLocaleWhateverTheSample) {
  const std::vector<LogRecord> utf8 = {MakeRecord(1, 1, 1, "", "", "Grüße")};
  const std::vector<LogRecord> cp1252 = {MakeRecord(1, 1, 1, "", "", "Gr\xFC\xDF")};
  EXPECT_EQ(AutomaticEncoding(utf8.data(), 1).GetKind(), TextEncoding::Kind::kLocale);
  EXPECT_EQ(AutomaticEncoding(cp1252.data(), 1).GetKind(), TextEncoding::Kind::kLocale);
  EXPECT_EQ(AutomaticEncoding(nullptr, 0).GetKind(), TextEncoding::Kind::kLocale);
}

}  // namespace
}  // namespace pelmora
