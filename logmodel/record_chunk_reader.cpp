#include "logmodel/record_chunk_reader.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

RecordChunkReader::RecordChunkReader(const MappedLogFile& file, const LogRecord* mapped,
                                     uint32_t chunkRecords)
    : handle_(file.NativeHandle()),
      mapped_(mapped),
      chunkRecords_(std::max<uint32_t>(chunkRecords, 1)) {
  AdviseSequential(true);
}

RecordChunkReader::~RecordChunkReader() {
  AdviseSequential(false);
}

const LogRecord* RecordChunkReader::Read(uint64_t first, uint32_t size) {
  size = std::min(size, chunkRecords_);
  if (size > capacity_ || buffer_.Data() == nullptr) {
    // Sized by what is read, so that a look at a few appended records costs no more than them.
    buffer_ = ScanBuffer((static_cast<std::size_t>(size) + 1) * kRecordSize);
    capacity_ = size;
  }
  const uint64_t wanted = static_cast<uint64_t>(size) * kRecordSize;
  char* const bytes = buffer_.Data();
  const int64_t got = ReadAt(bytes, wanted, first * kRecordSize);
  if (got < 0) {
    sawReadError_ = true;
    if (mapped_ != nullptr) {
      std::memcpy(bytes, mapped_ + first, wanted);
    } else {
      std::memset(bytes, 0, wanted);
    }
  } else if (static_cast<uint64_t>(got) < wanted) {
    // The file ended inside the chunk (another process truncated it). A record the read cut
    // short reads as zeros as a whole: each record is either whole as it was or the zero record.
    sawShortRead_ = true;
    const uint64_t whole = static_cast<uint64_t>(got) / kRecordSize * kRecordSize;
    std::memset(bytes + whole, 0, wanted - whole);
  }
  // Scanners may read past the last field; what they find there is zeros, never stale bytes.
  std::memset(bytes + wanted, 0, kRecordSize);
  return reinterpret_cast<const LogRecord*>(bytes);
}

}  // namespace pelmora
