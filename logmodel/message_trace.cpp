#include "logmodel/message_trace.h"

#include <algorithm>
#include <vector>

#include "logmodel/flag_query.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"

namespace pelmora {
namespace {

// A conversation rarely spans more than a few hundred records of its window: small reads keep a
// hit's cost near the records it really needs.
constexpr uint32_t kTraceChunkRecords = 512;

// Where one scan of a thread stopped, so that the next hit of the same conversation, which the
// scan already passed, does not read the same records again.
struct ThreadScan {
  int32_t thread = 0;
  uint32_t stoppedAt = 0;  // the first record the scan did not look at
  // It found the conversation's end, or the end of what the file still holds: a later hit it
  // passed has nothing more to add. Not so when the time window ended it.
  bool endedByEvent = false;
};

class ConversationScanner {
 public:
  ConversationScanner(const OpenLog& log, std::vector<uint32_t>& out)
      : reader_(log.File(), log.Records(), kTraceChunkRecords),
        count_(log.RecordCount()),
        out_(out) {}

  // Flags the records of `first`'s thread from record `from` on up to its conversation's end,
  // within the window that `first` opens.
  ThreadScan Scan(const LogRecord& first, uint32_t from) {
    ThreadScan scan{first.thread, from, false};
    const uint64_t lastTime = uint64_t{first.time} + kTraceWindowSeconds;
    for (uint32_t chunkFirst = from; chunkFirst < count_;) {
      const uint32_t size = std::min(kTraceChunkRecords, count_ - chunkFirst);
      const RecordChunk chunk = reader_.Read(chunkFirst, size);
      for (uint32_t i = 0; i < chunk.size; ++i) {
        const LogRecord& record = chunk.records[i];
        const uint32_t index = chunkFirst + i;
        if (record.time > lastTime) {
          scan.stoppedAt = index;
          return scan;
        }
        if (record.thread != first.thread) {
          continue;
        }
        if (record.event == kConnectionOpenedEvent) {
          scan.stoppedAt = index;
          scan.endedByEvent = true;
          return scan;
        }
        out_.push_back(index);
        if (record.event == kConnectionClosedEvent) {
          scan.stoppedAt = index + 1;
          scan.endedByEvent = true;
          return scan;
        }
      }
      if (chunk.size < size) {
        // The file ends here now: nothing past it is a record.
        scan.stoppedAt = count_;
        scan.endedByEvent = true;
        return scan;
      }
      chunkFirst += size;
    }
    scan.stoppedAt = count_;
    return scan;
  }

  // The hit's own record; false when the file no longer holds it.
  bool Read(uint32_t index, LogRecord& record) {
    const RecordChunk chunk = reader_.Read(index, 1);
    if (chunk.size == 0) {
      return false;
    }
    record = chunk.records[0];
    return true;
  }

 private:
  RecordChunkReader reader_;
  uint32_t count_;
  std::vector<uint32_t>& out_;
};

}  // namespace

std::optional<FlaggedList> TraceMessage(const OpenLog& log, std::string_view messageId,
                                        const SearchProgress& progress, unsigned threads) {
  if (messageId.empty()) {
    return FlaggedList();  // no message: the records without a MessageId are no conversation
  }
  std::optional<FlaggedList> hits = FlagSearchSet(
      log, MakeFlagQuery(static_cast<int>(SearchField::kMessageId), messageId, log.Encoding()),
      progress, threads);
  if (!hits || hits->Empty() || log.Records() == nullptr) {
    return hits;
  }
  std::vector<uint32_t> thread;
  ConversationScanner scanner(log, thread);
  ThreadScan last;
  bool scanned = false;
  hits->ForEach([&](uint32_t hit) {
    LogRecord record{};
    if (!scanner.Read(hit, record)) {
      return false;  // the file ends before this hit now
    }
    const bool passed = scanned && last.thread == record.thread && hit < last.stoppedAt;
    if (passed && last.endedByEvent) {
      return true;  // an earlier hit's scan already went through this conversation's end
    }
    // A hit the last scan passed goes on where it stopped, with its own later window.
    last = scanner.Scan(record, passed ? last.stoppedAt : hit + 1);
    scanned = true;
    return true;
  });
  std::sort(thread.begin(), thread.end());
  thread.erase(std::unique(thread.begin(), thread.end()), thread.end());
  hits->Merge(std::move(thread));
  return hits;
}

}  // namespace pelmora
