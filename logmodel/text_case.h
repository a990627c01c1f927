#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Lower case as the C run-time's current locale defines it. In a single-byte locale every byte
// goes through tolower (the C locale folds only A-Z). In a multibyte locale every valid character
// is lowered with towlower and encoded again, so the result may differ in length; bytes that do
// not form a valid character are kept as they are.
std::string LowerCase(std::string_view text);

// Appends the lower case of `text` to `out`, so that callers can reuse one buffer.
void AppendLowerCase(std::string_view text, std::string& out);

// What the current locale's LowerCase lets a byte-wise ASCII search assume.
struct LowerCaseTraits {
  // Each ASCII byte is a character on its own and lowers to exactly one byte: A-Z to a-z, every
  // other ASCII byte to itself. Without this no shortcut is safe.
  bool asciiFoldOnly = false;
  // Bytes 0x80-0xFF are never changed and never join with others: the result is the ASCII fold
  // for every input.
  bool highBytesUnchanged = false;
};

LowerCaseTraits CurrentLowerCaseTraits();

// A-Z to a-z, nothing else.
constexpr char AsciiFold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

}  // namespace pelmora
