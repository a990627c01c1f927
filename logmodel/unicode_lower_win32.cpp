#include <windows.h>

#include <utility>
#include <vector>

#include "logmodel/unicode_lower.h"

namespace pelmora {

namespace {

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c < 0xE000;
}

// Unicode's simple lower case of characters that the Windows case table leaves as they are (the
// compatibility signs, the dotted capital I, the capital sharp s, the title-case digraphs):
// without them a search would fold differently on Windows than on Linux.
constexpr std::pair<char32_t, char32_t> kMissingLowerCases[] = {
    {0x0130, 0x0069}, {0x01C5, 0x01C6}, {0x01C8, 0x01C9}, {0x01CB, 0x01CC}, {0x01F2, 0x01F3},
    {0x03F4, 0x03B8}, {0x1E9E, 0x00DF}, {0x2126, 0x03C9}, {0x212A, 0x006B}, {0x212B, 0x00E5},
};

void AddMissingLowerCases(char32_t* codePoints, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto& [upper, lower] : kMissingLowerCases) {
      if (codePoints[i] == upper) {
        codePoints[i] = lower;
      }
    }
  }
}

// The invariant locale's mapping, asked for many code points in one call: building a table of
// every code point stays a matter of milliseconds.
void LowerWithInvariantLocale(char32_t* codePoints, std::size_t count) {
  std::vector<wchar_t> units;
  units.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = codePoints[i];
    if (IsSurrogate(c) || c > 0x10FFFF) {
      units.push_back(L'?');  // kept as it is below; a placeholder of the same length
    } else if (c >= 0x10000) {
      units.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<wchar_t>(c));
    }
  }
  if (units.empty()) {
    return;
  }
  std::vector<wchar_t> lowered(units.size());
  const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units.data(),
                                   static_cast<int>(units.size()), lowered.data(),
                                   static_cast<int>(lowered.size()), nullptr, nullptr, 0);
  if (length != static_cast<int>(units.size())) {
    return;  // a mapping that changed the length: keep the code points as they are
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = codePoints[i];
    if (IsSurrogate(c) || c > 0x10FFFF) {
      ++at;
      continue;
    }
    const wchar_t unit = lowered[at];
    if (c >= 0x10000) {
      const wchar_t low = lowered[at + 1];
      if (unit >= 0xD800 && unit < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
        codePoints[i] = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                        (static_cast<char32_t>(low) - 0xDC00);
      }
      at += 2;
    } else {
      if (!IsSurrogate(unit)) {
        codePoints[i] = unit;
      }
      ++at;
    }
  }
}

}  // namespace

void LowerCodePoints(char32_t* codePoints, std::size_t count) {
  LowerWithInvariantLocale(codePoints, count);
  AddMissingLowerCases(codePoints, count);
}

}  // namespace pelmora
