#include <windows.h>

#include <algorithm>

#include "logmodel/record_chunk_reader.h"

namespace pelmora {

int64_t RecordChunkReader::ReadAt(void* buffer, uint64_t size, uint64_t offset) const {
  const HANDLE file = reinterpret_cast<HANDLE>(handle_);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) {
    return -1;
  }
  auto* out = static_cast<char*>(buffer);
  uint64_t done = 0;
  while (done < size) {
    // The handle is synchronous: the offset in OVERLAPPED makes this a positioned read that
    // returns when the bytes are there.
    const uint64_t at = offset + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    const DWORD request = static_cast<DWORD>(std::min<uint64_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file, out + done, request, &got, &position)) {
      if (GetLastError() == ERROR_HANDLE_EOF) {
        break;
      }
      return -1;
    }
    if (got == 0) {
      break;  // the end of the file
    }
    done += got;
  }
  return static_cast<int64_t>(done);
}

void RecordChunkReader::AdviseSequential(bool) const {
  // The handle's access hint is fixed when the file is opened; the cache manager detects the
  // sequential reads by itself.
}

}  // namespace pelmora
