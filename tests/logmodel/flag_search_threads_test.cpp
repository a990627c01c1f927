// A search split among threads gives exactly the one-thread result.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "log_file_support.h"
#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "logmodel/parallel_scan.h"
#include "random_records.h"

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;

constexpr int kField(SearchField field) {
  return static_cast<int>(field);
}

// A sparse log of `count` records of zeros, with random records around every range boundary a
// split into up to eight parts can make and at both ends.
class ThreadedSearchTest : public ::testing::Test {
 protected:
  // Large enough for nine minimum-size parts plus a remainder, so splits into 2, 3 and 8 parts all
  // happen and Split(kCount, 64) stops at nine.
  static constexpr uint32_t kCount = 9 * ScanRanges::kMinRecordsPerThread + 1234;

  // The file is sized to kCount records of zeros first. Random records are then written only
  // around each alignment boundary and at the end, and the file is loaded through OpenLog.
  void SetUp() override {
    file_.WriteBytes("");
    file_.Resize(uint64_t{kCount} * kRecordSize);
    testing::RandomRecords random(41);
    std::fstream out(file_.path(), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(out.is_open());
    for (uint32_t group = 0; group * ScanRanges::kRangeAlignment < kCount; ++group) {
      const uint32_t boundary = group * ScanRanges::kRangeAlignment;
      // The boundary > 2 test keeps the unsigned start from wrapping below zero at group 0.
      for (uint32_t i = boundary > 2 ? boundary - 2 : 0; i < boundary + 2 && i < kCount; ++i) {
        Place(out, i, random.Record());
      }
    }
    // A last record with EventId 135 and "SPAM" in its description gives the description, event
    // and UbeBlock queries a hit in the final range.
    Place(out, kCount - 1, testing::MakeRecord(0, 0, 135, "", "", "last SPAM"));
    out.close();
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
    ASSERT_EQ(log_.RecordCount(), kCount);
  }

  // Writes the raw record at its offset and keeps a copy in samples_, so random search texts are
  // drawn from what the file really holds.
  void Place(std::fstream& out, uint32_t index, const LogRecord& record) {
    out.seekp(static_cast<std::streamoff>(uint64_t{index} * kRecordSize));
    out.write(reinterpret_cast<const char*>(&record), sizeof record);
    samples_.push_back(record);
  }

  test::TempLogFile file_;
  OpenLog log_;
  std::vector<LogRecord> samples_;
};

TEST_F(ThreadedSearchTest, RangesFollowEachOtherOnGroupBoundaries) {
  const ScanRanges two = ScanRanges::Split(kCount, 2);
  ASSERT_EQ(two.Size(), 2u);
  EXPECT_EQ(two.bounds.front(), 0u);
  EXPECT_EQ(two.bounds.back(), kCount);
  // The inner bound must fall on an alignment boundary, so no group of records is split between
  // two threads.
  EXPECT_EQ(two.bounds[1] % ScanRanges::kRangeAlignment, 0u);
  // Small logs are not worth a second thread; no more parts than groups of records.
  EXPECT_EQ(ScanRanges::Split(ScanRanges::kMinRecordsPerThread + 5, 8).Size(), 1u);
  EXPECT_EQ(ScanRanges::Split(0, 8).Size(), 1u);
  // Asking for 64 parts gives 9 for this count, and asking for 0 still gives one range.
  EXPECT_EQ(ScanRanges::Split(kCount, 64).Size(), 9u);
  EXPECT_EQ(ScanRanges::Split(kCount, 0).Size(), 1u);
}

TEST_F(ThreadedSearchTest, EveryThreadCountGivesTheOneThreadResult) {
  testing::RandomRecords random(5);
  std::vector<std::pair<int, std::string>> queries = {
      {kField(SearchField::kDescription), "spam"}, {kField(SearchField::kEventId), "135"},
      {kField(SearchField::kThreadId), "0"},  // every zero record: hundreds of thousands
      {kField(SearchField::kMessageId), ""},       {kField(SearchField::kUbeBlock), ""},
  };
  for (int i = 0; i < 4; ++i) {
    // Below(8) picks a field from 0 to 7, and the text is drawn from the placed records.
    queries.push_back({static_cast<int>(random.Below(8)), random.SearchText(samples_)});
  }
  for (const auto& [field, text] : queries) {
    const FlagQuery query = MakeFlagQuery(field, text);
    // The one-thread result is the reference. Each thread count must equal it element for element,
    // so parts must join in order with no gaps or repeats.
    const std::optional<Indices> one = FlagSearch(log_, query, {}, 1);
    ASSERT_TRUE(one.has_value());
    for (const unsigned threads : {2u, 3u, 8u}) {
      const std::optional<Indices> many = FlagSearch(log_, query, {}, threads);
      ASSERT_TRUE(many.has_value());
      ASSERT_EQ(*many, *one) << threads << " threads, field " << field << " '" << text << "'";
    }
  }
}

TEST_F(ThreadedSearchTest, ProgressRisesToTheCountAndCancelStopsEveryThread) {
  const FlagQuery query = MakeFlagQuery(kField(SearchField::kDescription), "spam");
  std::vector<uint64_t> reports;
  const std::optional<Indices> found = FlagSearch(
      log_, query,
      [&reports](uint64_t tested) {
        reports.push_back(tested);
        return true;
      },
      4);
  ASSERT_TRUE(found.has_value());
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  // With four threads, the last report still equals kCount, so progress counts records tested
  // across all threads.
  EXPECT_EQ(reports.back(), kCount);

  int calls = 0;
  const auto cancelFirst = [&calls](uint64_t) {
    ++calls;
    return false;
  };
  // Refusing the first report must stop every thread: the callback runs exactly once and no result
  // comes back.
  EXPECT_FALSE(FlagSearch(log_, query, cancelFirst, 4).has_value());
  EXPECT_EQ(calls, 1);
}

TEST(SearchThreads, TheEnvironmentVariableSetsTheDefault) {
  const auto set = [](const char* value) {
    test::SetEnvironmentVariable(kSearchThreadsVariable, value);
  };
  set("3");
  // A valid number is taken as the default.
  EXPECT_EQ(DefaultSearchThreads(), 3u);
  set("0");
  // "0" still yields at least one thread.
  EXPECT_GE(DefaultSearchThreads(), 1u);
  set("many");
  const unsigned fallback = DefaultSearchThreads();
  set("");
  // Unparsable and empty values fall back to the same default of at least one thread.
  EXPECT_EQ(DefaultSearchThreads(), fallback);
  EXPECT_GE(fallback, 1u);
  set(nullptr);
}

}  // namespace
}  // namespace pelmora
