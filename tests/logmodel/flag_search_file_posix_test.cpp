#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "log_file_support.h"
#include "logmodel/block_search.h"
#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;
constexpr uint32_t kChunk = RecordChunkReader::kDefaultChunkRecords;

// Another process truncates the log after the load, in the middle of a record of the second
// chunk: the search completes over the count fixed at load, and the record the cut went through
// and every later one read as the zero record.
TEST(FlagSearchFilePosix, ASearchStopsAtTheCutOfATruncatedTail) {
  const uint32_t count = kChunk + 40;
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(test::MakeRecord(i, 1 + static_cast<int32_t>(i % 3), 2, 135, "10.0.0.1",
                                       "abc", i % 2 ? "some SPAM here" : "ham"));
  }
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));

  const uint32_t kept = kChunk + 3;
  const uint64_t keptBytes = static_cast<uint64_t>(kept) * kRecordSize + 30;  // into the IP field
  file.Resize(keptBytes);
  // What remains: the records before the cut as they were. The one the cut went through and
  // every later one are no records any more: a search that reads the file stops at the cut.
  std::vector<LogRecord> seen = records;
  std::fill(seen.begin() + kept, seen.end(), LogRecord{});

  struct Query {
    SearchField field;
    const char* text;
  };
  const Query queries[] = {
      {SearchField::kAllEntries, ""},   {SearchField::kThreadId, "0"},
      {SearchField::kThreadId, "2"},    {SearchField::kEventId, "135"},
      {SearchField::kIpAddress, ""},    {SearchField::kIpAddress, "10.0"},
      {SearchField::kMessageId, ""},    {SearchField::kMessageId, "ABC"},
      {SearchField::kDescription, ""},  {SearchField::kDescription, "spam"},
      {SearchField::kUbeBlock, "spam"}, {SearchField::kUbeBlock, ""},
  };
  for (const Query& q : queries) {
    const FlagQuery query = MakeFlagQuery(static_cast<int>(q.field), q.text);
    // A search that needs no record's content (All Entries) flags every record counted.
    const bool readsFile = MakeBlockSearch(query).readsRecords;
    Indices expected;
    for (uint32_t i = 0; i < count; ++i) {
      if ((i < kept || !readsFile) && RecordMatches(seen[i], query)) {
        expected.push_back(i);
      }
    }
    const std::optional<Indices> found = FlagSearch(log, query);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, expected) << static_cast<int>(q.field) << " '" << q.text << "'";
    if (readsFile) {
      // No phantom flag on the records past the cut, whatever a record of zeros would match.
      EXPECT_EQ(std::count_if(found->begin(), found->end(), [&](uint32_t i) { return i >= kept; }),
                0)
          << static_cast<int>(q.field) << " '" << q.text << "'";
    }
  }
  // The mapping agrees once its own guard has replaced the vanished pages (a record of zeros has
  // no spam).
  const FlagQuery spam = MakeFlagQuery(static_cast<int>(SearchField::kDescription), "spam");
  EXPECT_EQ(FlagSearch(log, spam), FlagSearch(log.Records(), log.RecordCount(), spam));
  EXPECT_TRUE(log.FileShrank());
}

}  // namespace
}  // namespace pelmora
