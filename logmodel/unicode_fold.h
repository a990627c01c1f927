#pragma once

#include <utility>
#include <vector>

namespace pelmora {

// Case folding for chosen encodings, the same on every platform and in every locale: a code
// point's simple lower case, final sigma taken as sigma ("ΣΆΣ" and "σάς" are the same text).
// One character never becomes several: "ß" and "ss" stay different.
char32_t FoldCodePoint(char32_t c);

// Every (folded, character) pair where the two differ, sorted by the folded code point: the
// characters a search for a lower-case character must also find.
const std::vector<std::pair<char32_t, char32_t>>& UnfoldedForms();

}  // namespace pelmora
