/*
 * Gives each position of a window's merged list its record's instant. It finds the position's log
 * and record through the LogSet, then asks that log's OpenLogInstants, which is built on first use
 * and kept in perLog_. With several logs, ForEachInstant reads runs of one log's consecutive
 * records as one call each.
 */
#include "session/log_set_instants.h"

#include <optional>

#include "logmodel/open_log.h"
#include "logmodel/record_index_source.h"
#include "session/log_set.h"

namespace pelmora {

LogSetInstants::LogSetInstants(const LogSet& logs) : logs_(logs), perLog_(logs.LogCount()) {}

const OpenLogInstants& LogSetInstants::Of(uint32_t log) const {
  // perLog_ is mutable so a const read can fill its slot; `log` must be below the LogCount taken
  // at construction.
  if (!perLog_[log]) {
    perLog_[log] = std::make_unique<OpenLogInstants>(logs_.LogAt(log));
  }
  return *perLog_[log];
}

uint32_t LogSetInstants::Count() const {
  return logs_.RecordCount();
}

int64_t LogSetInstants::InstantAt(uint32_t position) const {
  const std::optional<LogTimeline::Place> place = logs_.PlaceOf(position);
  if (!place) {
    // A position PlaceOf cannot place, such as one past the list, reads as instant 0.
    return 0;
  }
  return Of(place->log).InstantAt(place->record);
}

bool LogSetInstants::ForEachInstant(uint32_t first, uint32_t size,
                                    const std::function<void(uint32_t, int64_t)>& visit) const {
  if (!logs_.Several()) {
    return Of(0).ForEachInstant(first, size, visit);
  }
  if (size == 0) {
    return true;
  }
  // The positions come as runs of one log's consecutive records, each read as that log's chunk.
  struct Stretch {
    uint32_t position = 0;
    uint32_t log = 0;
    uint32_t record = 0;
    uint32_t count = 0;
  };
  Stretch stretch;
  bool whole = true;
  const auto readStretch = [&] {
    if (stretch.count == 0 || !whole) {
      return;
    }
    // Positions and records rise together within a stretch, so one offset maps each record back:
    // position 10 at record 4 gives offset 6, so record 5 goes back to position 11.
    const uint32_t offset = stretch.position - stretch.record;
    whole = Of(stretch.log)
                .ForEachInstant(
                    stretch.record, stretch.count,
                    [&](uint32_t record, int64_t instant) { visit(record + offset, instant); });
  };
  RecordRangesSource positions({{first, first + (size - 1)}});
  uint64_t visited = 0;
  logs_.ForEachPlace(positions, [&](uint32_t position, uint32_t log, uint32_t record) {
    // Grows the stretch only with the same log's very next record; any other place flushes the
    // current stretch first.
    if (stretch.count > 0 && log == stretch.log && record == stretch.record + stretch.count) {
      ++stretch.count;
    } else {
      readStretch();
      stretch = {position, log, record, 1};
    }
    ++visited;
    return whole;
  });
  // The last stretch is never flushed inside the loop.
  readStretch();
  // ForEachPlace ends early only at positions past the list's end.
  return whole && visited == size;
}

}  // namespace pelmora
