#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pelmora {

// Collects output text in a buffer of a few MiB and hands it to the stream in whole blocks, so
// that printing millions of lines costs a few large writes. After the first failed write nothing
// more is written, and the error number of that failure is kept for the caller.
class BlockWriter {
 public:
  static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

  explicit BlockWriter(std::FILE* stream);

  // The buffer to append to; call FlushIfFull after each piece.
  std::string& Buffer() { return buffer_; }
  void Append(std::string_view text) {
    buffer_.append(text);
    FlushIfFull();
  }
  void FlushIfFull() {
    if (buffer_.size() >= kBlockSize) {
      Flush();
    }
  }
  // Writes what is buffered and flushes the stream. False once any write has failed.
  bool Flush();

  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

 private:
  std::FILE* stream_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace pelmora
