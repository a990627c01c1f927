#include "logmodel/appended_flags.h"

#include <algorithm>

#include "logmodel/flag_operation.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagStep>& steps,
                                          uint32_t first) {
  return FlagAppendedRecords(log, steps, first, log.RecordCount());
}

std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagStep>& steps,
                                          uint32_t first, uint32_t end) {
  std::vector<uint32_t> flagged;
  const uint32_t count = std::min(end, log.RecordCount());
  if (steps.empty() || first >= count || log.Records() == nullptr) {
    return flagged;
  }
  // Read, not touched through the mapping: a log followed for hours would otherwise keep every
  // appended page counted as the window's memory.
  RecordChunkReader reader(log.File(), log.Records());
  for (uint32_t chunkFirst = first; chunkFirst < count;) {
    const uint32_t size = std::min(reader.ChunkRecords(), count - chunkFirst);
    const RecordChunk chunk = reader.Read(chunkFirst, size);
    // The same steps in the same order as the searches that made the flags, on the new records.
    const std::vector<uint32_t> chunkFlags =
        FlaggedByStepsAmong(chunk.records, chunk.size, steps, log.Encoding());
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
