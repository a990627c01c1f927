/*
 * On first use, builds two tables once from the platform's lower-case mapping of every code point,
 * with final sigma taken as sigma. One table is sorted by character for FoldCodePoint's binary
 * search; the other is sorted by folded form for UnfoldedForms.
 */
#include "logmodel/unicode_fold.h"

#include <algorithm>
#include <array>

#include "logmodel/unicode_lower.h"

namespace pelmora {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFinalSigma = 0x03C2;
constexpr char32_t kSigma = 0x03C3;

struct FoldTables {
  std::vector<std::pair<char32_t, char32_t>> byCharacter;  // (character, folded)
  std::vector<std::pair<char32_t, char32_t>> byFolded;     // (folded, character)
};

// Asks the platform about every code point once (some 1,400 of them lower to another), in
// chunks so that a platform call can take many at a time.
FoldTables BuildFoldTables() {
  FoldTables tables;
  constexpr char32_t kChunk = 4096;
  std::array<char32_t, kChunk> chunk;
  // 0x110000 code points make exactly 272 chunks of 4096, so no chunk runs past U+10FFFF.
  for (char32_t first = 0; first <= kLastCodePoint; first += kChunk) {
    for (char32_t i = 0; i < kChunk; ++i) {
      chunk[i] = first + i;
    }
    LowerCodePoints(chunk.data(), chunk.size());
    for (char32_t i = 0; i < kChunk; ++i) {
      const char32_t c = first + i;
      // U+03C2 lowers to itself, so it is mapped to U+03C3 here. This adds the pair (U+03C2,
      // U+03C3) beside (U+03A3, U+03C3).
      char32_t folded = chunk[i] == kFinalSigma ? kSigma : chunk[i];
      if (c >= 0xD800 && c < 0xE000) {
        continue;
      }
      // A lowered value that is not a code point, or is a surrogate, is ignored and the character
      // is kept as it is.
      if (folded > kLastCodePoint || (folded >= 0xD800 && folded < 0xE000)) {
        folded = c;
      }
      if (folded != c) {
        tables.byCharacter.emplace_back(c, folded);
        tables.byFolded.emplace_back(folded, c);
      }
    }
  }
  // byCharacter is already in order because c only rises. stable_sort keeps the characters of one
  // folded form in rising order.
  std::stable_sort(tables.byFolded.begin(), tables.byFolded.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return tables;
}

const FoldTables& Tables() {
  static const FoldTables tables = BuildFoldTables();
  return tables;
}

}  // namespace

char32_t FoldCodePoint(char32_t c) {
  // ASCII is folded without the tables, so folding it never builds them.
  if (c < 0x80) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
  }
  const auto& byCharacter = Tables().byCharacter;
  const auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(), c,
                                   [](const auto& pair, char32_t key) { return pair.first < key; });
  return it != byCharacter.end() && it->first == c ? it->second : c;
}

const std::vector<std::pair<char32_t, char32_t>>& UnfoldedForms() {
  return Tables().byFolded;
}

}  // namespace pelmora
