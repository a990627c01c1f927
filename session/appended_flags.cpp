#include "session/appended_flags.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagRule>& rules,
                                          uint32_t first) {
  std::vector<uint32_t> flagged;
  const uint32_t count = log.RecordCount();
  if (rules.empty() || first >= count || log.Records() == nullptr) {
    return flagged;
  }
  std::vector<FlagQuery> queries;
  queries.reserve(rules.size());
  for (const FlagRule& rule : rules) {
    queries.push_back(MakeFlagQuery(rule.field, rule.text));
  }
  // Read, not touched through the mapping: a log followed for hours would otherwise keep every
  // appended page counted as the window's memory.
  RecordChunkReader reader(log.File(), log.Records());
  for (uint32_t chunkFirst = first; chunkFirst < count;) {
    const uint32_t size = std::min(reader.ChunkRecords(), count - chunkFirst);
    const LogRecord* records = reader.Read(chunkFirst, size);
    // The same test as the search that made the rule, applied to the new records only.
    std::vector<uint32_t> chunkFlags;
    for (const FlagQuery& query : queries) {
      const std::optional<std::vector<uint32_t>> found = FlagSearch(records, size, query);
      if (!found || found->empty()) {
        continue;
      }
      std::vector<uint32_t> merged;
      merged.reserve(chunkFlags.size() + found->size());
      std::set_union(chunkFlags.begin(), chunkFlags.end(), found->begin(), found->end(),
                     std::back_inserter(merged));
      chunkFlags.swap(merged);
    }
    for (const uint32_t index : chunkFlags) {
      flagged.push_back(chunkFirst + index);
    }
    chunkFirst += size;
  }
  return flagged;
}

}  // namespace pelmora
