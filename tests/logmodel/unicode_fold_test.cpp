#include "logmodel/unicode_fold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "locale_scope.h"
#include "logmodel/text_case.h"

namespace pelmora {
namespace {

using testing::LocaleScope;

TextEncoding Named(std::string_view name) {
  const std::optional<TextEncoding> encoding = TextEncoding::Named(name);
  EXPECT_TRUE(encoding.has_value()) << name;
  return encoding.value_or(TextEncoding());
}

std::vector<char32_t> UnfoldedOf(char32_t folded) {
  std::vector<char32_t> characters;
  for (const auto& [lower, character] : UnfoldedForms()) {
    if (lower == folded) {
      characters.push_back(character);
    }
  }
  std::sort(characters.begin(), characters.end());
  return characters;
}

TEST(UnicodeFold, SimpleLowerCaseOfEveryScript) {
  EXPECT_EQ(FoldCodePoint(U'A'), U'a');
  EXPECT_EQ(FoldCodePoint(U'Ü'), U'ü');
  EXPECT_EQ(FoldCodePoint(U'ü'), U'ü');
  EXPECT_EQ(FoldCodePoint(U'Ж'), U'ж');
  EXPECT_EQ(FoldCodePoint(U'Ё'), U'ё');
  EXPECT_EQ(FoldCodePoint(U'Є'), U'є');
  EXPECT_EQ(FoldCodePoint(U'Ά'), U'ά');
  EXPECT_EQ(FoldCodePoint(U'Ğ'), U'ğ');
  EXPECT_EQ(FoldCodePoint(U'Ş'), U'ş');
  EXPECT_EQ(FoldCodePoint(U'Ł'), U'ł');
  EXPECT_EQ(FoldCodePoint(U'\x10400'), U'\x10428');  // Deseret, beyond the 16-bit range
  for (const char32_t unchanged : {U'1', U'€', U'ß', U'ı', U'\xFFFD', U'\x10FFFF'}) {
    EXPECT_EQ(FoldCodePoint(unchanged), unchanged) << static_cast<uint32_t>(unchanged);
  }
}

TEST(UnicodeFold, GreekSigmaInAllThreeForms) {
  EXPECT_EQ(FoldCodePoint(U'Σ'), U'σ');
  EXPECT_EQ(FoldCodePoint(U'ς'), U'σ');
  EXPECT_EQ(FoldCodePoint(U'σ'), U'σ');
  EXPECT_EQ(UnfoldedOf(U'σ'), (std::vector<char32_t>{U'Σ', U'ς'}));
  EXPECT_TRUE(UnfoldedOf(U'ς').empty());
}

// The same on every platform and in every locale: these are where the platforms' own case
// tables disagree.
TEST(UnicodeFold, LanguageNeutralAndTheSameOnEveryPlatform) {
  EXPECT_EQ(FoldCodePoint(U'İ'), U'i');
  EXPECT_EQ(FoldCodePoint(U'I'), U'i');
  EXPECT_EQ(FoldCodePoint(U'ı'), U'ı');
  EXPECT_EQ(UnfoldedOf(U'i'), (std::vector<char32_t>{U'I', U'İ'}));
  EXPECT_EQ(FoldCodePoint(U'ẞ'), U'ß');
  EXPECT_EQ(UnfoldedOf(U'ß'), (std::vector<char32_t>{U'ẞ'}));
  EXPECT_EQ(FoldCodePoint(U'\x212A'), U'k');  // Kelvin sign
  EXPECT_EQ(FoldCodePoint(U'\x2126'), U'ω');  // Ohm sign
  EXPECT_EQ(FoldCodePoint(U'\x212B'), U'å');  // Angstrom sign
  EXPECT_EQ(FoldCodePoint(U'\x03F4'), U'θ');
  EXPECT_EQ(FoldCodePoint(U'ǅ'), U'ǆ');  // title-case digraph
  EXPECT_EQ(FoldCodePoint(U'Ǆ'), U'ǆ');
  // Surrogates are no characters and fold to nothing else.
  EXPECT_EQ(FoldCodePoint(0xD800), char32_t{0xD800});
  const auto& unfolded = UnfoldedForms();
  EXPECT_TRUE(std::is_sorted(unfolded.begin(), unfolded.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));
  for (const auto& [folded, character] : unfolded) {
    ASSERT_EQ(FoldCodePoint(character), folded) << static_cast<uint32_t>(character);
    ASSERT_EQ(FoldCodePoint(folded), folded) << static_cast<uint32_t>(folded);
  }
}

TEST(TextCaseInEncoding, SingleByteSetsFoldThroughTheirTables) {
  EXPECT_EQ(LowerCase("GR\xDC\xDF"
                      "E \x8A",
                      Named("windows-1252")),
            "gr\xFC\xDF"
            "e \x9A");
  EXPECT_EQ(LowerCase("\xCC\xCE\xD1\xCA\xC2\xC0 \xA8", Named("windows-1251")),
            "\xEC\xEE\xF1\xEA\xE2\xE0 \xB8");
  EXPECT_EQ(LowerCase("\xED\xCF\xD3\xCB\xD7\xC1", Named("koi8-r")), "\xCD\xCF\xD3\xCB\xD7\xC1");
  // ΣΆΣ and σάς are the same text.
  EXPECT_EQ(LowerCase("\xD3\xA2\xD3", Named("windows-1253")), "\xF3\xDC\xF3");
  EXPECT_EQ(LowerCase("\xF3\xDC\xF2", Named("windows-1253")), "\xF3\xDC\xF3");
  EXPECT_EQ(LowerCase("\xD3\xB6\xD3", Named("iso-8859-7")), "\xF3\xDC\xF3");
  // İ and I lower to i, ı stays.
  EXPECT_EQ(LowerCase("\xDDSTANBUL \xFD", Named("windows-1254")), "istanbul \xFD");
  // Holes and NUL stay as they are.
  EXPECT_EQ(LowerCase(std::string_view("\x81\0A", 3), Named("windows-1252")),
            std::string_view("\x81\0a", 3));
}

TEST(TextCaseInEncoding, Utf8FoldsWholeCharactersInAnyLocale) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  const TextEncoding utf8 = TextEncoding::Utf8();
  EXPECT_EQ(LowerCase("GRÜSSE Grüße ÜBER", utf8), "grüsse grüße über");
  EXPECT_EQ(LowerCase("ΣΆΣ σάς", utf8), "σάσ σάσ");
  EXPECT_EQ(LowerCase("МОСКВА Ёж", utf8), "москва ёж");
  EXPECT_EQ(LowerCase("İSTANBUL ılık", utf8), "istanbul ılık");
  // One character never becomes several: ß and ss stay different.
  EXPECT_EQ(LowerCase("ẞ", utf8), "ß");
  EXPECT_NE(LowerCase("STRASSE", utf8), LowerCase("Straße", utf8));
  // Bytes that are no character stay, and so does a character cut at the end.
  EXPECT_EQ(LowerCase("A\xFC"
                      "B\xE2\x82",
                      utf8),
            "a\xFC"
            "b\xE2\x82");
  // The locale's rule is the kLocale one, whatever it is.
  EXPECT_EQ(LowerCase("ÜBER", TextEncoding()), LowerCase("ÜBER"));
}

}  // namespace
}  // namespace pelmora
