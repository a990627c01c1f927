#pragma once

#include <cstddef>

namespace pelmora {

// Replaces each code point by its simple lower case, the same whatever locale the program runs
// in (the language-neutral mapping: "I" lowers to "i" and "İ" to "i" too). Used to build the case
// tables of a chosen encoding once; one source file per platform.
void LowerCodePoints(char32_t* codePoints, std::size_t count);

}  // namespace pelmora
