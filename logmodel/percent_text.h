#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Text of any bytes as one word of printable ASCII: every byte outside '!'..'~', and '%' itself,
// becomes %XX (two upper-case hex digits), so spaces separate words and a line holds any text
// byte for byte. The empty text is written "-" and a text that is just "-" as "%2D", so that no
// word is empty.
std::string PercentEncodedWord(std::string_view bytes);

// The bytes of a word PercentEncodedWord wrote (hex digits in either case); nothing when the word
// is empty, holds a byte it never writes, or a '%' is not followed by two hex digits.
std::optional<std::string> PercentDecodedWord(std::string_view word);

}  // namespace pelmora
