#pragma once

#include <cstdint>

#include "logmodel/log_record.h"
#include "logmodel/mapped_log_file.h"
#include "logmodel/scan_buffer.h"

namespace pelmora {

// What one read found: `size` whole records at `records`, fewer than asked for when the file
// ended inside the chunk (another process cut it short). Nothing past them is a record.
struct RecordChunk {
  const LogRecord* records = nullptr;
  uint32_t size = 0;
};

// Reads a log's records in large chunks with positioned reads into one buffer, on the handle the
// mapping holds. A whole-file scan through the mapping pays for every page it touches for the
// first time and leaves the file's pages counted as the process's resident memory; a copy into a
// reused buffer costs neither. One source file per platform implements the read itself.
class RecordChunkReader {
 public:
  // 624 KiB: chunks from 0.3 to 4 MiB search within a few per cent of each other, the smaller
  // ones slightly faster as the copy is still in the core's cache when it is scanned; the calls
  // cost nothing beside the copy. A multiple of 512 records, so that every chunk starts on a
  // 4 KiB boundary of the file.
  static constexpr uint32_t kDefaultChunkRecords = 4 * 512;

  // How the reads go through the file: a scan front to back tells the system so, which widens
  // its read-ahead; reads at scattered places (a binary search) leave the file's hint alone.
  enum class Order { kFrontToBack, kScattered };

  // Reads from `file`; `mapped` (the same file's view, or null) stands in for a chunk whose read
  // fails. `chunkRecords` is at least 1.
  RecordChunkReader(const MappedLogFile& file, const LogRecord* mapped,
                    uint32_t chunkRecords = kDefaultChunkRecords,
                    Order order = Order::kFrontToBack);
  ~RecordChunkReader();
  RecordChunkReader(const RecordChunkReader&) = delete;
  RecordChunkReader& operator=(const RecordChunkReader&) = delete;

  uint32_t ChunkRecords() const { return chunkRecords_; }

  // Records [first, first + size), size <= ChunkRecords(), valid until the next call. The chunk
  // ends early at the last record the file still holds whole (another process cut it short);
  // callers stop there, since the records past it are no longer in the file. A chunk the system
  // cannot read is copied from the mapping instead, as far as the file's current size reaches, or
  // is empty without a mapping. The bytes past the chunk's records are zeros, at least
  // kRecordSize of them, so that scanners may read past a field's end.
  [[nodiscard]] RecordChunk Read(uint64_t first, uint32_t size);

  // Whether any read so far ended before the requested records (the file was cut) or failed.
  bool SawShortRead() const { return sawShortRead_; }
  bool SawReadError() const { return sawReadError_; }

 private:
  // Platform part: reads up to `size` bytes at `offset` into `buffer`, repeating partial reads;
  // returns the bytes read (fewer only at the end of the file) or -1 on an error.
  int64_t ReadAt(void* buffer, uint64_t size, uint64_t offset) const;
  // How many of `size` bytes at `offset` the mapping may stand in for after a failed read: those
  // the file still holds now.
  uint64_t BytesStillInFile(uint64_t size, uint64_t offset) const;
  // Platform part: tells the system that the file is about to be read front to back, and back.
  void AdviseSequential(bool sequential) const;

  intptr_t handle_;
  const LogRecord* mapped_;
  uint32_t chunkRecords_;
  Order order_;
  // Grown to the largest read so far and one record more, which is zeros after every read; left
  // uninitialised otherwise, since the reads overwrite it.
  ScanBuffer buffer_;
  uint32_t capacity_ = 0;
  bool sawShortRead_ = false;
  bool sawReadError_ = false;
};

}  // namespace pelmora
