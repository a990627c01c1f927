#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logmodel/text_encoding.h"

namespace pelmora {

// Appends record text in `encoding` to `out` as valid UTF-8: what the window shows and what CSV
// and JSON Lines hold. Bytes that are no character of the encoding become U+FFFD (for UTF-8 one
// per maximal invalid subpart). kLocale reads the text as the platform always has (AppendUtf8).
void AppendUtf8(std::string& out, std::string_view logText, const TextEncoding& encoding);
std::string Utf8Of(std::string_view logText, const TextEncoding& encoding);

// The UTF-8 text a person typed, in `encoding`, so that it can be compared with the log's bytes;
// nothing when a character of it does not exist in the encoding (such a search finds nothing).
// kLocale and UTF-8 take the text as it is.
std::optional<std::string> EncodedFromUtf8(std::string_view utf8, const TextEncoding& encoding);

}  // namespace pelmora
