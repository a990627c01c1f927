#include <windows.h>

#include "logmodel/code_page_characters.h"

namespace pelmora {

bool CodePageCharacters(const char*, unsigned windowsCodePage, std::array<char32_t, 256>& out) {
  if (!IsValidCodePage(windowsCodePage)) {
    return false;
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t wide[2] = {};
    const int length = MultiByteToWideChar(windowsCodePage, MB_ERR_INVALID_CHARS, &in, 1, wide, 2);
    out[byte] = length == 1 ? static_cast<char32_t>(wide[0]) : char32_t{0xFFFD};
  }
  return true;
}

}  // namespace pelmora
