#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The encodings the user chose for logs, by path, so that a log opens again as it was read last
// time. Only a chosen encoding is kept; the automatic one is found again from the log itself.
// The newest kRememberedEncodings choices are kept, the oldest fall away.
inline constexpr int kRememberedEncodings = 20;

// The encoding name chosen for `path`, or empty when none was (or the store cannot be read).
std::string RememberedEncoding(const std::string& path);

// Keeps `encodingName` for `path` as its newest choice; an empty name forgets the path's choice.
// False when the store could not be written (nothing is changed then).
bool RememberEncoding(const std::string& path, std::string_view encodingName);

}  // namespace pelmora
