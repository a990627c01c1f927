/*
 * Tests DemoLogGenerator: the seed alone decides every byte of the records, and the records look
 * like a day of mail traffic. Generate and SameBytes build and compare whole runs. FlagSearch
 * counts records by field so that the mix of events can be checked.
 */
#include "tools/demo_log_generator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/flag_search.h"

namespace pelmora {
namespace {

// The generator is given the same count as the vector, and Next fills each record in turn.
std::vector<LogRecord> Generate(uint64_t seed, uint64_t count) {
  DemoLogGenerator generator(seed, count);
  std::vector<LogRecord> records(count);
  for (LogRecord& record : records) {
    generator.Next(record);
  }
  return records;
}

bool SameBytes(const std::vector<LogRecord>& a, const std::vector<LogRecord>& b) {
  // memcmp over the whole arrays compares every byte of every record, not only the fields the test
  // names.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

TEST(DemoLogGeneratorTest, SeedDecidesEveryByte) {
  const std::vector<LogRecord> a = Generate(11, 2000);
  EXPECT_TRUE(SameBytes(a, Generate(11, 2000)));
  EXPECT_FALSE(SameBytes(a, Generate(12, 2000)));
}

TEST(DemoLogGeneratorTest, RecordsLookLikeADayOfMail) {
  const std::vector<LogRecord> records = Generate(5, 5000);
  EXPECT_EQ(std::string_view(records[0].description).substr(0, 16), "Log start -3600 ");
  uint32_t previous = DemoLogGenerator::kLogStart;
  for (const LogRecord& r : records) {
    // Times never run backwards and stay within the day, so rows read as times of day.
    EXPECT_GE(r.time, previous);
    EXPECT_LT(r.time, DemoLogGenerator::kLogStart + DemoLogGenerator::kSecondsPerDay);
    previous = r.time;
    // Every text ends inside its field.
    EXPECT_NE(std::memchr(r.ipAddress, 0, sizeof r.ipAddress), nullptr);
    EXPECT_NE(std::memchr(r.messageId, 0, sizeof r.messageId), nullptr);
    EXPECT_NE(std::memchr(r.description, 0, sizeof r.description), nullptr);
  }
  // A last record more than 23 hours after the start shows the times spread over the whole day
  // rather than bunched at its start.
  EXPECT_GT(records.back().time, DemoLogGenerator::kLogStart + 23 * 3600);

  // The number of records one search marks; the size is read from the result FlagSearch returns.
  auto count = [&](int field, std::string_view text) {
    return FlagSearch(records.data(), static_cast<uint32_t>(records.size()),
                      MakeFlagQuery(field, text))
        ->size();
  };
  const std::size_t rejected = count(static_cast<int>(SearchField::kEventId), "135");
  const std::size_t deleted = count(static_cast<int>(SearchField::kEventId), "136");
  EXPECT_GT(rejected, 0u);
  EXPECT_GT(deleted, 0u);
  // The spam matches must number exactly the event 135 and event 136 matches together.
  EXPECT_EQ(count(static_cast<int>(SearchField::kUbeBlock), "spam"), rejected + deleted);
  EXPECT_GT(count(static_cast<int>(SearchField::kDescription), "mail from:<"), 100u);
  EXPECT_GT(count(static_cast<int>(SearchField::kDescription), "message accepted for delivery"),
            100u);
  EXPECT_GT(count(static_cast<int>(SearchField::kIpAddress), "10."), 1000u);
}

}  // namespace
}  // namespace pelmora
