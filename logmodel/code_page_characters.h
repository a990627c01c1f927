#pragma once

#include <array>

namespace pelmora {

// The character of every byte of a single-byte code page, from the platform's converter (iconv
// on Linux, the Windows code page tables there). `iconvName` and `windowsCodePage` name the same
// set for each platform. Bytes the set leaves undefined get U+FFFD. False when the platform does
// not know the set. One source file per platform.
bool CodePageCharacters(const char* iconvName, unsigned windowsCodePage,
                        std::array<char32_t, 256>& out);

}  // namespace pelmora
