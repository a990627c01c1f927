#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "logmodel/block_search.h"
#include "logmodel/flag_search.h"

namespace pelmora {

class OpenLog;

// Records [0, count) cut into consecutive ranges, one per thread. Range boundaries are multiples
// of kRangeAlignment records, so that no 2^16-record group of a flag set is split between two.
struct ScanRanges {
  static constexpr uint32_t kRangeAlignment = 1u << 16;
  // Below this many records per thread another thread costs more than it saves.
  static constexpr uint32_t kMinRecordsPerThread = 1u << 16;

  // Boundaries: range r is [bounds[r], bounds[r + 1]).
  std::vector<uint64_t> bounds;

  static ScanRanges Split(uint32_t count, unsigned threads);
  std::size_t Size() const { return bounds.empty() ? 0 : bounds.size() - 1; }
};

// Receives the matches of one chunk of range `range`, ascending; called on the range's thread,
// so each range must collect into storage of its own.
using ChunkSink =
    std::function<void(std::size_t range, const std::vector<uint32_t>& ascendingMatches)>;

enum class ScanOutcome {
  kDone,
  kCancelled,
  kNoThreads  // the system gave no thread; what the sink got is incomplete, scan with one range
};

// Reads the log's file in chunks and hands every chunk's matches to `sink`: with one range on the
// calling thread, otherwise each range on a thread of its own while the calling thread reports
// progress every few milliseconds. Progress returning false cancels every range.
[[nodiscard]] ScanOutcome ScanLogFile(const OpenLog& log, const BlockTest& test,
                                      const ScanRanges& ranges, const SearchProgress& progress,
                                      const ChunkSink& sink);

}  // namespace pelmora
