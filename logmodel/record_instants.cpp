#include "logmodel/record_instants.h"

#include <algorithm>

#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

OpenLogInstants::OpenLogInstants(const OpenLog& log)
    : log_(log), oneRecord_(log.File(), log.Records(), 1, RecordChunkReader::Order::kScattered) {}

uint32_t OpenLogInstants::Count() const {
  return log_.RecordCount();
}

int64_t OpenLogInstants::InstantAt(uint32_t index) const {
  uint32_t time = 0;
  if (index < log_.RecordCount()) {
    const RecordChunk chunk = oneRecord_.Read(index, 1);
    time = chunk.size == 1 ? chunk.records[0].time : 0;
  }
  return static_cast<int64_t>(time) - log_.TimeBase();
}

bool OpenLogInstants::ForEachInstant(uint32_t first, uint32_t size,
                                     const std::function<void(uint32_t, int64_t)>& visit) const {
  // Read, not mapped: a log out of order is read a quarter of a million records at a time, which
  // through the mapping would stay counted as the window's memory.
  RecordChunkReader reader(log_.File(), log_.Records());
  const int64_t timeBase = log_.TimeBase();
  for (uint64_t offset = 0; offset < size; offset += reader.ChunkRecords()) {
    const uint64_t start = uint64_t{first} + offset;
    const auto wanted =
        static_cast<uint32_t>(std::min<uint64_t>(reader.ChunkRecords(), size - offset));
    const RecordChunk chunk = reader.Read(start, wanted);
    for (uint32_t i = 0; i < chunk.size; ++i) {
      visit(static_cast<uint32_t>(start + i),
            static_cast<int64_t>(chunk.records[i].time) - timeBase);
    }
    if (chunk.size < wanted) {
      return false;
    }
  }
  return true;
}

}  // namespace pelmora
