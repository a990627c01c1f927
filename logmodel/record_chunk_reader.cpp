#include "logmodel/record_chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "logmodel/file_identity.h"

namespace pelmora {

RecordChunkReader::RecordChunkReader(const MappedLogFile& file, const LogRecord* mapped,
                                     uint32_t chunkRecords, Order order)
    : handle_(file.NativeHandle()),
      mapped_(mapped),
      chunkRecords_(std::max<uint32_t>(chunkRecords, 1)),
      order_(order) {
  if (order_ == Order::kFrontToBack) {
    AdviseSequential(true);
  }
}

RecordChunkReader::~RecordChunkReader() {
  if (order_ == Order::kFrontToBack) {
    AdviseSequential(false);
  }
}

RecordChunk RecordChunkReader::Read(uint64_t first, uint32_t size) {
  size = std::min(size, chunkRecords_);
  if (size > capacity_ || buffer_.Data() == nullptr) {
    // Sized by what is read, so that a look at a few appended records costs no more than them.
    buffer_ = ScanBuffer((static_cast<std::size_t>(size) + 1) * kRecordSize);
    capacity_ = size;
  }
  const uint64_t wanted = static_cast<uint64_t>(size) * kRecordSize;
  const uint64_t offset = first * kRecordSize;
  char* const bytes = buffer_.Data();
  int64_t got = ReadAt(bytes, wanted, offset);
  if (got < 0) {
    sawReadError_ = true;
    got = 0;
    if (mapped_ != nullptr) {
      // The mapping's pages past a cut read as zeros, never as records: take only what the file
      // still holds.
      got = static_cast<int64_t>(BytesStillInFile(wanted, offset));
      std::memcpy(bytes, mapped_ + first, static_cast<std::size_t>(got));
    }
  }
  const auto whole = static_cast<uint32_t>(static_cast<uint64_t>(got) / kRecordSize);
  if (whole < size) {
    sawShortRead_ = true;
  }
  // Scanners may read past the last field; what they find there is zeros, never stale bytes or
  // the torn remains of a record the cut went through.
  const uint64_t end = uint64_t{whole} * kRecordSize;
  std::memset(bytes + end, 0, wanted + kRecordSize - end);
  return {reinterpret_cast<const LogRecord*>(bytes), whole};
}

uint64_t RecordChunkReader::BytesStillInFile(uint64_t size, uint64_t offset) const {
  const std::optional<OpenFileStatus> status = StatusOfOpenFile(handle_);
  if (!status) {
    return size;  // nothing to ask: the mapping is all there is
  }
  if (status->size <= offset) {
    return 0;
  }
  return std::min(size, status->size - offset);
}

}  // namespace pelmora
