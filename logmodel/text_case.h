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

// A-Z to a-z, nothing else.
constexpr char AsciiFold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

}  // namespace pelmora
