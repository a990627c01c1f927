#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "logmodel/record_chunk_reader.h"

namespace pelmora {

int64_t RecordChunkReader::ReadAt(void* buffer, uint64_t size, uint64_t offset) const {
  if (handle_ < 0) {
    return -1;
  }
  auto* out = static_cast<char*>(buffer);
  uint64_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(static_cast<int>(handle_), out + done, size - done,
                                static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return -1;
    }
    if (got == 0) {
      break;  // the end of the file
    }
    done += static_cast<uint64_t>(got);
  }
  return static_cast<int64_t>(done);
}

void RecordChunkReader::AdviseSequential(bool sequential) const {
  if (handle_ >= 0) {
    // A hint only: the read-ahead window grows while the scan runs and is put back afterwards
    // for the list's scattered reads. Failure changes nothing but speed.
    ::posix_fadvise(static_cast<int>(handle_), 0, 0,
                    sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_NORMAL);
  }
}

}  // namespace pelmora
