#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "locale_scope.h"
#include "log_file_support.h"
#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"
#include "random_records.h"

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;
constexpr uint32_t kChunk = RecordChunkReader::kDefaultChunkRecords;

constexpr int kField(SearchField field) {
  return static_cast<int>(field);
}

Indices PlainRule(const std::vector<LogRecord>& records, const FlagQuery& query) {
  Indices expected;
  for (uint32_t i = 0; i < records.size(); ++i) {
    if (RecordMatches(records[i], query)) {
      expected.push_back(i);
    }
  }
  return expected;
}

Indices SearchFile(const OpenLog& log, const FlagQuery& query) {
  const std::optional<Indices> found = FlagSearch(log, query);
  EXPECT_TRUE(found.has_value());
  return found.value_or(Indices{});
}

// Random records in a file of two full chunks and a partial third, searched from the file, from
// the mapping and record by record with the plain rule.
void ExpectFileSearchEqualsMappedSearch(uint32_t seed) {
  testing::RandomRecords random(seed);
  std::vector<LogRecord> records = random.Records(2 * kChunk + 123);
  // Matches on both sides of each chunk boundary and in the very last record.
  for (const uint32_t i : {kChunk - 1, kChunk, 2 * kChunk - 1, 2 * kChunk,
                           static_cast<uint32_t>(records.size() - 1)}) {
    records[i] = testing::MakeRecord(135, 7, 135, "10.9.9.9", "edge", "an edge SPAM");
  }
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  ASSERT_EQ(log.RecordCount(), records.size());

  const Indices edges = {kChunk - 1, kChunk, 2 * kChunk - 1, 2 * kChunk,
                         static_cast<uint32_t>(records.size() - 1)};
  for (const int field : {kField(SearchField::kThreadId), kField(SearchField::kEventId),
                          kField(SearchField::kMessageId), kField(SearchField::kDescription),
                          kField(SearchField::kUbeBlock)}) {
    const std::string text = field == kField(SearchField::kMessageId) ? "EDGE" : "135";
    const FlagQuery query = MakeFlagQuery(
        field, field >= kField(SearchField::kDescription) ? std::string("edge spam") : text);
    const Indices found = SearchFile(log, query);
    EXPECT_TRUE(std::includes(found.begin(), found.end(), edges.begin(), edges.end()))
        << "field " << field;
    EXPECT_EQ(found, PlainRule(records, query)) << "field " << field;
  }

  int partialRounds = 0;
  for (int round = 0; round < 120; ++round) {
    const int field = static_cast<int>(random.Below(10)) - 1;  // -1 .. 8
    const std::string text = random.SearchText(records);
    const FlagQuery query = MakeFlagQuery(field, text);
    const Indices found = SearchFile(log, query);
    const std::optional<Indices> mapped = FlagSearch(log.Records(), log.RecordCount(), query);
    ASSERT_TRUE(mapped.has_value());
    ASSERT_EQ(found, *mapped) << "field " << field << " text '" << text << "'";
    ASSERT_EQ(found, PlainRule(records, query)) << "field " << field << " text '" << text << "'";
    partialRounds += !found.empty() && found.size() < records.size();
  }
  EXPECT_GT(partialRounds, 30);
}

TEST(FlagSearchFile, EqualsTheMappedSearchInTheCLocale) {
  testing::LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  ExpectFileSearchEqualsMappedSearch(3);
}

TEST(FlagSearchFile, EqualsTheMappedSearchInAUtf8Locale) {
  testing::LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  ExpectFileSearchEqualsMappedSearch(5);
}

// Files of exactly one chunk, one record more, and a single record whose needle ends at the
// field's last byte (nothing of the file follows it).
TEST(FlagSearchFile, ChunkSizedAndSingleRecordFiles) {
  for (const uint32_t count : {kChunk, kChunk + 1, 1u}) {
    std::vector<LogRecord> records(count, test::MakeRecord(0, 1, 2, 3, "10.0.0.1", "id", "text"));
    std::string fullWidth(LogRecord::kDescriptionWidth - 4, 'x');
    fullWidth += "SPAM";
    records.back() = test::MakeRecord(0, 1, 2, 136, "10.0.0.1", "id", fullWidth);
    test::TempLogFile file;
    file.WriteRecords(records);
    OpenLog log;
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    EXPECT_EQ(SearchFile(log, MakeFlagQuery(kField(SearchField::kDescription), "spam")),
              (Indices{count - 1}))
        << count;
    EXPECT_EQ(SearchFile(log, MakeFlagQuery(kField(SearchField::kUbeBlock), "xspam")),
              (Indices{count - 1}))
        << count;
    EXPECT_EQ(SearchFile(log, MakeFlagQuery(kField(SearchField::kThreadId), "1")).size(), count);
    EXPECT_EQ(SearchFile(log, MakeFlagQuery(kField(SearchField::kAllEntries), "")).size(), count);
  }
}

TEST(FlagSearchFile, LogsWithoutRecordsGiveNoMatches) {
  for (const std::string& bytes : {std::string(), std::string(kRecordSize - 1, 'a')}) {
    test::TempLogFile file;
    file.WriteBytes(bytes);
    OpenLog log;
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    for (const int field : {kField(SearchField::kAllEntries), kField(SearchField::kDescription)}) {
      const std::optional<Indices> found = FlagSearch(log, MakeFlagQuery(field, ""));
      ASSERT_TRUE(found.has_value());
      EXPECT_TRUE(found->empty());
    }
  }
  const OpenLog neverLoaded;
  const std::optional<Indices> found =
      FlagSearch(neverLoaded, MakeFlagQuery(kField(SearchField::kDescription), "x"));
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->empty());
}

TEST(FlagSearchFile, ReportsProgressPerChunkAndCancels) {
  const uint32_t count = 3 * kChunk + 10;
  const std::vector<LogRecord> records(count, test::MakeRecord(0, 1, 2, 3, "", "", "text"));
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  const FlagQuery query = MakeFlagQuery(kField(SearchField::kDescription), "tex");

  Indices reports;
  const std::optional<Indices> all = FlagSearch(log, query, [&reports](uint64_t tested) {
    reports.push_back(static_cast<uint32_t>(tested));
    return true;
  });
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), count);
  EXPECT_EQ(reports, (Indices{kChunk, 2 * kChunk, 3 * kChunk, count}));

  int calls = 0;
  EXPECT_FALSE(FlagSearch(log, query, [&calls](uint64_t) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

// Records appended after the load are not part of the log that was loaded.
TEST(FlagSearchFile, RecordsAppendedAfterTheLoadAreNotSearched) {
  const std::vector<LogRecord> records(5, test::MakeRecord(0, 1, 2, 3, "", "", "old"));
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  {
    std::ofstream out(file.path(), std::ios::binary | std::ios::app);
    const LogRecord added = test::MakeRecord(0, 1, 2, 3, "", "", "new old");
    for (int i = 0; i < 3; ++i) {
      out.write(reinterpret_cast<const char*>(&added), sizeof added);
    }
    ASSERT_TRUE(out.good());
  }
  EXPECT_EQ(SearchFile(log, MakeFlagQuery(kField(SearchField::kDescription), "old")),
            (Indices{0, 1, 2, 3, 4}));
  EXPECT_TRUE(SearchFile(log, MakeFlagQuery(kField(SearchField::kDescription), "new")).empty());
}

// The reader on its own, with chunks of 7 records over a file of 25: every chunk holds the
// file's records, and a failing read takes them from the mapping, or zeros without one.
TEST(RecordChunkReader, ReadsChunksAndFallsBackOnAFailedRead) {
  std::vector<LogRecord> records;
  for (int i = 0; i < 25; ++i) {
    records.push_back(test::MakeRecord(i, i, -i, i, "ip", "id", "record " + std::to_string(i)));
  }
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));

  const LogRecord zero{};
  RecordChunkReader reader(log.File(), log.Records(), 7);
  EXPECT_EQ(reader.ChunkRecords(), 7u);
  // Scanners read past the last record: what follows it is the zero record, also after a shorter
  // read than the one before and after the buffer grows from a small first read.
  for (const uint32_t first : {24u, 0u, 7u, 14u, 21u}) {
    const uint32_t size = std::min<uint32_t>(7, 25 - first);
    const RecordChunk chunk = reader.Read(first, size);
    ASSERT_EQ(chunk.size, size);
    EXPECT_EQ(std::memcmp(chunk.records, &records[first], size * kRecordSize), 0) << first;
    EXPECT_EQ(std::memcmp(&chunk.records[size], &zero, kRecordSize), 0) << "after " << first;
  }
  EXPECT_FALSE(reader.SawShortRead());
  EXPECT_FALSE(reader.SawReadError());

  const MappedLogFile notOpen;  // a handle that no read can use
  RecordChunkReader fromMapping(notOpen, log.Records(), 7);
  const RecordChunk mapped = fromMapping.Read(14, 7);
  EXPECT_EQ(mapped.size, 7u);
  EXPECT_EQ(std::memcmp(mapped.records, &records[14], 7 * kRecordSize), 0);
  EXPECT_TRUE(fromMapping.SawReadError());

  // Nothing to read from: no record, and zeros for the scanners.
  RecordChunkReader withoutMapping(notOpen, nullptr, 7);
  const RecordChunk chunk = withoutMapping.Read(0, 7);
  EXPECT_EQ(chunk.size, 0u);
  EXPECT_EQ(std::memcmp(&chunk.records[0], &zero, kRecordSize), 0);
}

}  // namespace
}  // namespace pelmora
