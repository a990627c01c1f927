#include <windows.h>

#include "logmodel/code_page_characters.h"

namespace pelmora {

namespace {

// Windows fills the holes of its own ANSI pages with the C1 control of the same number, where the
// published tables (and iconv) leave them undefined; taken as they are, a log would read
// differently on Windows than on Linux.
bool IsFilledHole(unsigned codePage, unsigned byte, wchar_t character) {
  const bool ansiPage = codePage >= 1250 && codePage <= 1258;
  return ansiPage && byte >= 0x80 && byte < 0xA0 && static_cast<unsigned>(character) == byte;
}

}  // namespace

bool CodePageCharacters(const char*, unsigned windowsCodePage, std::array<char32_t, 256>& out) {
  if (!IsValidCodePage(windowsCodePage)) {
    return false;
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t wide[2] = {};
    const int length = MultiByteToWideChar(windowsCodePage, MB_ERR_INVALID_CHARS, &in, 1, wide, 2);
    const bool defined = length == 1 && !IsFilledHole(windowsCodePage, byte, wide[0]);
    out[byte] = defined ? static_cast<char32_t>(wide[0]) : char32_t{0xFFFD};
  }
  return true;
}

}  // namespace pelmora
