/*
 * Builds a byte-to-character table for a single-byte code page with iconv, converting each byte
 * alone into little-endian UTF-32.
 */
#include "logmodel/code_page_characters.h"

#include <iconv.h>

#include <cstdint>
#include <cstring>

namespace pelmora {

bool CodePageCharacters(const char* iconvName, unsigned, std::array<char32_t, 256>& out) {
  iconv_t converter = iconv_open("UTF-32LE", iconvName);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char wide[8] = {};
    char* inAt = &in;
    std::size_t inLeft = 1;
    char* outAt = reinterpret_cast<char*>(wide);
    std::size_t outLeft = sizeof wide;
    // Resets the conversion state so that nothing left by one byte affects the next.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // each byte on its own
    const std::size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    // A byte that iconv rejects, or one whose output is not exactly one 4-byte unit (none, or two
    // characters), maps to U+FFFD.
    if (done == static_cast<std::size_t>(-1) || sizeof wide - outLeft != 4) {
      out[byte] = 0xFFFD;
      continue;
    }
    out[byte] = static_cast<char32_t>(wide[0] | wide[1] << 8 | wide[2] << 16 |
                                      static_cast<uint32_t>(wide[3]) << 24);
  }
  iconv_close(converter);
  return true;
}

}  // namespace pelmora
