#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logmodel/flag_file.h"
#include "logmodel/flag_file_format.h"

namespace pelmora {

// The lines of a flag file, taken one at a time in their order: each is checked against what may
// stand there before anything in it is believed.
class FlagFileParser {
 public:
  // Takes one line (without its end); false, with the reason in Error(), when it is wrong where it
  // stands.
  bool Take(std::string_view line);

  // Whether the 'end' line was taken.
  bool Ended() const { return part_ == Part::kEnd; }
  const std::string& Error() const { return error_; }
  SavedFlags TakeFlags() { return std::move(flags_); }

 private:
  // The parts of the file in the order they must come.
  enum class Part { kHeader, kSteps, kFlagged, kNotes, kEnd };
  static constexpr std::array<std::string_view, 5> kHeaderKeys = {
      kFlagFileMagic, "log-path", "log-size", "log-records", "first-record"};

  bool Fail(std::string why);
  bool TakeHeader(const std::vector<std::string_view>& words);
  bool TakeEncoding(const std::vector<std::string_view>& words);
  bool TakeStep(const std::vector<std::string_view>& words);
  bool TakeRange(const std::vector<std::string_view>& words);
  bool TakeNote(const std::vector<std::string_view>& words);

  SavedFlags flags_;
  std::size_t field_ = 0;  // the header lines taken
  Part part_ = Part::kHeader;
  std::optional<uint64_t> nextFlagged_;  // the first record the next range may begin at
  std::string error_;
};

}  // namespace pelmora
