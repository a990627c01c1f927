#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace pelmora {

// The file's lines one at a time, each without its "\n" (and a "\r" before it, as an editor on
// Windows may leave). Never holds more than one line of at most kMaxFlagFileLineBytes.
class FlagFileLineReader {
 public:
  // `expectedSize` is the file's size when it was opened: a stream says end of file for a read
  // error too, and only the count of bytes read tells the two apart.
  FlagFileLineReader(std::istream& in, uint64_t expectedSize)
      : in_(in), expectedSize_(expectedSize) {}

  enum class Outcome { kLine, kEnd, kTooLong, kUnterminated, kFailed };

  // The next line into `line`: kEnd after the last line, kUnterminated for a last line without
  // its end, kTooLong for a line past the limit, kFailed when the file could not be read.
  Outcome Next(std::string& line);
  // The lines read whole so far.
  uint64_t Number() const { return number_; }

 private:
  std::istream& in_;
  const uint64_t expectedSize_;
  uint64_t number_ = 0;
  uint64_t read_ = 0;
};

}  // namespace pelmora
