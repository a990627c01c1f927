#pragma once

#include <cwchar>
#include <string>
#include <string_view>

#include "logmodel/text_encoding.h"

namespace pelmora {

// Lower case as the C run-time's current locale defines it, with final sigma (U+03C2) taken as
// sigma (U+03C3), as case folding has it: "ΣΆΣ" and "σάς" are the same text. In a single-byte
// locale every byte goes through tolower (the C locale folds only A-Z) and the code page's final
// sigma, where it has one, becomes its sigma. In a multibyte locale every valid character is
// lowered with FoldWide and encoded again, so the result may differ in length; bytes that do not
// form a valid character are kept as they are. One character never becomes several: "ß" and "ss"
// stay different.
std::string LowerCase(std::string_view text);

// Appends the lower case of `text` to `out`, so that callers can reuse one buffer.
void AppendLowerCase(std::string_view text, std::string& out);

// Lower case in a chosen encoding, the same on every platform and in every locale: a single-byte
// set byte by byte through its table, UTF-8 character by character (FoldCodePoint; bytes that are
// no character stay). kLocale is LowerCase above.
std::string LowerCase(std::string_view text, const TextEncoding& encoding);

// towlower, and final sigma as sigma.
wint_t FoldWide(wint_t c);

// The bytes of final sigma and sigma in the current single-byte locale (-1 where it has none),
// and tolower with the one taken as the other.
struct SigmaBytes {
  int finalSigma = -1;
  int sigma = -1;
};
SigmaBytes SigmaBytesOfLocale();
char FoldByte(unsigned char byte, const SigmaBytes& sigma);

// A-Z to a-z, nothing else.
constexpr char AsciiFold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

}  // namespace pelmora
