/*
 * Splits a search over a log's records into ranges aligned to 2^16 records and scans each range on
 * a thread of its own, while the calling thread wakes every 15 ms to report the shared count of
 * tested records. When there is only one range, it is scanned on the calling thread instead. Each
 * chunk is read through a RecordChunkReader and tested by the BlockTest, and its matches go to the
 * sink together with the range's index. ScanState holds what the range threads share: the tested
 * count, the cancel flag, and the count of running threads with the condition variable that each
 * thread signals when it finishes.
 */
#include "logmodel/parallel_scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {

namespace {

constexpr auto kProgressPeriod = std::chrono::milliseconds(15);

// What the threads of one scan share.
struct ScanState {
  // Only read for progress reports, so relaxed increments are enough.
  std::atomic<uint64_t> tested{0};
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::condition_variable finished;
  // Guarded by mutex; the calling thread waits on finished until it reaches zero.
  std::size_t running = 0;
};

// Stops at the range's end, at a cut file, or once cancelled is seen between chunks; a chunk
// already being tested always finishes first.
void ScanRange(const OpenLog& log, const BlockTest& test, uint64_t begin, uint64_t end,
               std::size_t range, const ChunkSink& sink, ScanState& state) {
  RecordChunkReader reader(log.File(), log.Records());
  std::vector<uint32_t> found;
  found.reserve(reader.ChunkRecords());
  while (begin < end && !state.cancelled.load(std::memory_order_relaxed)) {
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(end - begin, reader.ChunkRecords()));
    found.clear();
    const RecordChunk chunk = reader.Read(begin, size);
    // The reader leaves at least one record of zeros past the chunk's records, hence true.
    test(chunk.records, chunk.size, begin, /*slackAfter=*/true, found);
    if (!found.empty()) {
      sink(range, found);
    }
    begin += size;
    state.tested.fetch_add(size, std::memory_order_relaxed);
    if (chunk.size < size) {
      break;  // the file was cut: nothing past its end is a record to test
    }
  }
}

// One range on the calling thread, reporting after every chunk.
bool ScanAlone(const OpenLog& log, const BlockTest& test, uint64_t end,
               const SearchProgress& progress, const ChunkSink& sink) {
  RecordChunkReader reader(log.File(), log.Records());
  std::vector<uint32_t> found;
  found.reserve(reader.ChunkRecords());
  uint64_t begin = 0;
  while (begin < end) {
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(end - begin, reader.ChunkRecords()));
    found.clear();
    const RecordChunk chunk = reader.Read(begin, size);
    test(chunk.records, chunk.size, begin, /*slackAfter=*/true, found);
    if (!found.empty()) {
      sink(0, found);
    }
    if (chunk.size < size) {
      break;  // the file was cut: nothing past its end is a record to test
    }
    begin += size;
    // From a cold disk a chunk takes milliseconds: Cancel must answer promptly.
    if (progress && !progress(begin)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Example: count 200,000 and 8 threads give alignedGroups 4, useful 3 and so 3 parts. The bounds
// are 0, 65,536, 131,072 and 200,000. A count of 0 gives the bounds {0, 0}: one empty range.
ScanRanges ScanRanges::Split(uint32_t count, unsigned threads) {
  ScanRanges ranges;
  const uint64_t alignedGroups =
      (static_cast<uint64_t>(count) + kRangeAlignment - 1) / kRangeAlignment;
  const uint64_t useful = std::max<uint64_t>(1, count / kMinRecordsPerThread);
  const uint64_t parts = std::max<uint64_t>(
      1, std::min<uint64_t>({threads == 0 ? 1 : threads, useful, alignedGroups}));
  ranges.bounds.push_back(0);
  for (uint64_t part = 1; part < parts; ++part) {
    ranges.bounds.push_back(alignedGroups * part / parts * kRangeAlignment);
  }
  ranges.bounds.push_back(count);
  return ranges;
}

ScanOutcome ScanLogFile(const OpenLog& log, const BlockTest& test, const ScanRanges& ranges,
                        const SearchProgress& progress, const ChunkSink& sink) {
  // A single range, or none, runs on the calling thread up to the last boundary.
  if (ranges.Size() <= 1) {
    return ScanAlone(log, test, ranges.bounds.empty() ? 0 : ranges.bounds.back(), progress, sink)
               ? ScanOutcome::kDone
               : ScanOutcome::kCancelled;
  }
  ScanState state;
  std::vector<std::thread> threads;
  try {
    for (std::size_t r = 0; r < ranges.Size(); ++r) {
      {
        const std::lock_guard<std::mutex> lock(state.mutex);
        ++state.running;
      }
      threads.emplace_back([&, r] {
        ScanRange(log, test, ranges.bounds[r], ranges.bounds[r + 1], r, sink, state);
        const std::lock_guard<std::mutex> lock(state.mutex);
        --state.running;
        state.finished.notify_all();
      });
    }
  } catch (const std::system_error&) {
    // No thread to be had: stop those that started; the caller searches on one thread.
    state.cancelled = true;
    // std::thread throws system_error when the system refuses a thread. The threads that did start
    // see cancelled between chunks and return.
    for (std::thread& thread : threads) {
      thread.join();
    }
    return ScanOutcome::kNoThreads;
  }
  bool keepGoing = true;
  std::unique_lock<std::mutex> lock(state.mutex);
  while (state.running > 0) {
    // Wakes when a thread finishes or after the period, whichever comes first, so progress is
    // reported about every 15 ms.
    state.finished.wait_for(lock, kProgressPeriod);
    // Progress is called without the lock held so that range threads can finish meanwhile; once it
    // has returned false, it is not called again.
    if (keepGoing && progress && state.running > 0) {
      lock.unlock();
      keepGoing = progress(state.tested.load(std::memory_order_relaxed));
      if (!keepGoing) {
        state.cancelled = true;
      }
      lock.lock();
    }
  }
  lock.unlock();
  for (std::thread& thread : threads) {
    thread.join();
  }
  // One last report with the final count after every thread has joined, so the caller sees the
  // whole total; that report can still turn the outcome into kCancelled.
  if (keepGoing && progress) {
    keepGoing = progress(state.tested.load());
  }
  return keepGoing ? ScanOutcome::kDone : ScanOutcome::kCancelled;
}

}  // namespace pelmora
