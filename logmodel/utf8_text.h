#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Appends record text, which is in the log's 8-bit encoding, to `out` as UTF-8, reading it the way
// the viewer shows it: on Linux the text is UTF-8 already and every byte sequence that is not
// valid UTF-8 becomes U+FFFD (one per maximal invalid subpart, as Unicode recommends); on Windows
// it is converted from the system's ANSI code page. One source file per platform.
void AppendUtf8(std::string& out, std::string_view logText);

}  // namespace pelmora
