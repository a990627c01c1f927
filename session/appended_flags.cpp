#include "session/appended_flags.h"

#include <algorithm>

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
    queries.push_back(MakeFlagQuery(rule.field, rule.text, log.Encoding()));
  }
  // Read, not touched through the mapping: a log followed for hours would otherwise keep every
  // appended page counted as the window's memory.
  RecordChunkReader reader(log.File(), log.Records());
  for (uint32_t chunkFirst = first; chunkFirst < count;) {
    const uint32_t size = std::min(reader.ChunkRecords(), count - chunkFirst);
    const RecordChunk chunk = reader.Read(chunkFirst, size);
    // The same test as the search that made the rule, applied to the new records only.
    const std::vector<uint32_t> chunkFlags = FlagAnyOf(chunk.records, chunk.size, queries);
    for (const uint32_t index : chunkFlags) {
      flagged.push_back(chunkFirst + index);
    }
    if (chunk.size < size) {
      break;  // cut meanwhile: the next look drops the rows past the cut
    }
    chunkFirst += size;
  }
  return flagged;
}

}  // namespace pelmora
