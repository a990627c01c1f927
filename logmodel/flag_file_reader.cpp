// ReadFlagFile: the flag file read a line at a time, each checked before it is believed.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "logmodel/flag_file.h"
#include "logmodel/flag_file_format.h"
#include "logmodel/flag_file_line_reader.h"
#include "logmodel/flag_file_parser.h"
#include "logmodel/utf8_path.h"

namespace pelmora {
namespace {

// A refused read carries only the error text; its flags stay as FlagFileRead default-constructs
// them.
FlagFileRead Refuse(std::string error) {
  FlagFileRead result;
  result.error = std::move(error);
  return result;
}

}  // namespace

FlagFileRead ReadFlagFile(const std::string& path) {
  std::error_code failure;
  const std::filesystem::path name = PathFromUtf8(path);
  // The error_code overload reports failure instead of throwing, so a missing file or a path that
  // is not a regular file is refused here, before any opening.
  const uintmax_t size = std::filesystem::file_size(name, failure);
  if (failure) {
    return Refuse(path + ": " + failure.message());
  }
  if (size == 0) {
    return Refuse(path + ": the file is empty, not a flag file");
  }
  // An oversized file is refused without reading a byte; the same size is then handed to the line
  // reader.
  if (size > kMaxFlagFileBytes) {
    return Refuse(path + ": too large for a flag file (" + std::to_string(size) + " bytes)");
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    return Refuse(path + ": " + std::strerror(errno));
  }
  FlagFileLineReader lines(in, size);
  FlagFileParser parser;
  std::string line;
  for (;;) {
    // Number() counts the lines already read, so adding one names the line about to be read; it is
    // built before Next so each message points at the line that failed.
    const std::string where = path + ": line " + std::to_string(lines.Number() + 1) + ": ";
    switch (lines.Next(line)) {
      case FlagFileLineReader::Outcome::kLine:
        break;
      case FlagFileLineReader::Outcome::kEnd:
        return Refuse(where + "the file ends before its 'end' line (it was cut short)");
      case FlagFileLineReader::Outcome::kUnterminated:
        return Refuse(where + "the file ends inside a line (it was cut short)");
      case FlagFileLineReader::Outcome::kTooLong:
        return Refuse(where + "a line longer than a flag file holds");
      case FlagFileLineReader::Outcome::kFailed:
        // A read error names only the file, not a line.
        return Refuse(path + ": the file could not be read to its end");
    }
    if (!parser.Take(line)) {
      return Refuse(where + parser.Error());
    }
    // After the 'end' line the file must stop there: a second Next has to report kEnd, and any
    // other outcome, a read failure included, refuses the whole file.
    if (parser.Ended()) {
      // Taken before the extra Next moves the count, so the error names the line just after 'end'.
      const uint64_t endLine = lines.Number();
      if (lines.Next(line) != FlagFileLineReader::Outcome::kEnd) {
        return Refuse(path + ": line " + std::to_string(endLine + 1) +
                      ": more after the 'end' line");
      }
      FlagFileRead result;
      result.flags = parser.TakeFlags();
      return result;
    }
  }
}

}  // namespace pelmora
