/*
 * Reads a stream one line at a time, counting the bytes read so that a read error, which a stream
 * also reports as end of file, is told apart from the true end.
 */
#include "logmodel/flag_file_line_reader.h"

#include "logmodel/flag_file_format.h"

namespace pelmora {

FlagFileLineReader::Outcome FlagFileLineReader::Next(std::string& line) {
  line.clear();
  std::streambuf& buffer = *in_.rdbuf();
  for (;;) {
    const auto c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      if (read_ != expectedSize_) {
        return Outcome::kFailed;
      }
      return line.empty() ? Outcome::kEnd : Outcome::kUnterminated;
    }
    ++read_;
    if (c == '\n') {
      ++number_;
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      return Outcome::kLine;
    }
    // A line of exactly the limit still passes when its newline follows; only one more byte fails
    // it.
    if (line.size() >= kMaxFlagFileLineBytes) {
      ++number_;
      return Outcome::kTooLong;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace pelmora
