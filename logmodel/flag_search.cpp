#include "logmodel/flag_search.h"

#include <algorithm>

#include "logmodel/block_search.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

namespace {

constexpr uint32_t kProgressInterval = 1u << 18;

std::vector<uint32_t> EmptyResult(const BlockSearch& search, uint32_t count) {
  std::vector<uint32_t> found;
  if (search.matchesAll) {
    found.reserve(count);
  }
  return found;
}

}  // namespace

std::optional<std::vector<uint32_t>> FlagSearch(const LogRecord* records, uint32_t count,
                                                const FlagQuery& query,
                                                const SearchProgress& progress) {
  if (count == 0) {
    return std::vector<uint32_t>{};
  }
  BlockSearch search = MakeBlockSearch(query);
  std::vector<uint32_t> found = EmptyResult(search, count);
  uint64_t begin = 0;
  while (begin < count) {
    const uint64_t end = std::min<uint64_t>(count, begin + kProgressInterval);
    // Inside the mapping every block but the last is followed by the next record.
    search.test(records + begin, static_cast<uint32_t>(end - begin), begin, end < count, found);
    begin = end;
    if (progress && !progress(begin)) {
      return std::nullopt;
    }
  }
  return found;
}

std::optional<std::vector<uint32_t>> FlagSearch(const OpenLog& log, const FlagQuery& query,
                                                const SearchProgress& progress) {
  const uint32_t count = log.RecordCount();
  BlockSearch search = MakeBlockSearch(query);
  if (count == 0 || !search.readsRecords) {
    return FlagSearch(log.Records(), count, query, progress);
  }
  std::vector<uint32_t> found = EmptyResult(search, count);
  RecordChunkReader reader(log.File(), log.Records());
  uint64_t begin = 0;
  while (begin < count) {
    const uint32_t size =
        static_cast<uint32_t>(std::min<uint64_t>(count - begin, reader.ChunkRecords()));
    // Progress after every chunk rather than every kProgressInterval records: from a cold disk
    // a chunk takes milliseconds, and Cancel must answer promptly.
    search.test(reader.Read(begin, size), size, begin, /*slackAfter=*/true, found);
    begin += size;
    if (progress && !progress(begin)) {
      return std::nullopt;
    }
  }
  return found;
}

}  // namespace pelmora
