#include "cli/block_writer.h"

#include <cerrno>

namespace pelmora {

namespace {
// Room for one more line past the block size, so that appending never reallocates.
constexpr std::size_t kLineAllowance = 4096;
}  // namespace

BlockWriter::BlockWriter(std::FILE* stream) : stream_(stream) {
  buffer_.reserve(kBlockSize + kLineAllowance);
}

bool BlockWriter::Flush() {
  if (error_ == 0 && !buffer_.empty()) {
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size()) {
      error_ = errno != 0 ? errno : EIO;
    }
  }
  buffer_.clear();
  if (error_ == 0) {
    errno = 0;
    if (std::fflush(stream_) != 0) {
      error_ = errno != 0 ? errno : EIO;
    }
  }
  return error_ == 0;
}

}  // namespace pelmora
