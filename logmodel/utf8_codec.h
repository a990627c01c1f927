#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// Length of the valid UTF-8 sequence at the front of `text` (not empty), or 0 with
// `invalidLength` set to the bytes that one U+FFFD replaces (at least 1): the maximal invalid
// subpart, as Unicode recommends. Overlong forms, surrogates and code points past U+10FFFF are
// invalid.
std::size_t ValidUtf8Sequence(std::string_view text, std::size_t& invalidLength);

// The code point of a sequence ValidUtf8Sequence accepted.
char32_t DecodeUtf8Sequence(const char* bytes, std::size_t length);

// Writes the UTF-8 of `c` (at most U+10FFFF, no surrogate) at `out`, which has room for four
// bytes; returns how many it wrote.
std::size_t EncodeUtf8(char32_t c, char* out);
void AppendUtf8CodePoint(std::string& out, char32_t c);

// Appends `text` with every invalid sequence replaced by U+FFFD.
void AppendValidUtf8(std::string& out, std::string_view text);

// Whether every byte of `text` belongs to a valid UTF-8 character.
bool IsValidUtf8(std::string_view text);

// What `text` says about being UTF-8: only ASCII, UTF-8 with at least one multibyte character, or
// something UTF-8 cannot be. A character cut short at the very end (a fixed-width field that ends
// inside a character) counts as UTF-8.
enum class Utf8Evidence { kAsciiOnly, kUtf8, kNotUtf8 };
Utf8Evidence Utf8EvidenceOf(std::string_view text);

}  // namespace pelmora
