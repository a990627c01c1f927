#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora {

// The number of a tool's option such as --records N: plain decimal digits, no sign or blanks;
// nothing when malformed or beyond 64 bits (a tool refuses rather than guesses).
std::optional<uint64_t> ParseCount(std::string_view text);

}  // namespace pelmora
