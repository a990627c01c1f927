#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "logmodel/flag_operation.h"

namespace pelmora {

// The words of a flag file that its writer and its reader share (docs/flag-file-format.md).
inline constexpr std::string_view kFlagFileMagic = "pelmora-flags";
inline constexpr uint64_t kFlagFileVersion = 1;

// Indexed by FlagOperation.
inline constexpr std::array<std::string_view, 5> kFlagOperationWords = {"flag", "unflag", "keep",
                                                                        "invert", "trace"};

// A file or a line past these is no flag file we wrote: refused before it costs memory. A line
// holds at most a path or a note, each at most three bytes per byte when escaped.
inline constexpr uint64_t kMaxFlagFileBytes = uint64_t{1} << 30;
inline constexpr std::size_t kMaxFlagFileLineBytes = std::size_t{1} << 16;

}  // namespace pelmora
