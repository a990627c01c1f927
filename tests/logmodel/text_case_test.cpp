#include "logmodel/text_case.h"

#include <gtest/gtest.h>

#include "locale_scope.h"

namespace pelmora {
namespace {

using testing::LocaleScope;

TEST(TextCase, CLocaleFoldsOnlyAsciiLetters) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  EXPECT_EQ(LowerCase("AbC-XYZ 09 @[`{"), "abc-xyz 09 @[`{");
  EXPECT_EQ(LowerCase("\xC4\xD6\xDC\xC3\x84"), "\xC4\xD6\xDC\xC3\x84");
  EXPECT_EQ(LowerCase(std::string_view("A\0B", 3)), std::string_view("a\0b", 3));
  EXPECT_EQ(LowerCase(""), "");
}

TEST(TextCase, Utf8LocaleLowersWholeCharacters) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  EXPECT_EQ(LowerCase("\xC3\x84"
                      "BC"),
            "\xC3\xA4"
            "bc");                               // Ä
  EXPECT_EQ(LowerCase("\xCE\xA3"), "\xCF\x83");  // Greek capital sigma
  // The Kelvin sign lowers to an ASCII k: three bytes become one.
  EXPECT_EQ(LowerCase("5\xE2\x84\xAA"), "5k");
  // U+023A lowers to U+2C65: two bytes become three.
  EXPECT_EQ(LowerCase("\xC8\xBA"), "\xE2\xB1\xA5");
}

TEST(TextCase, FinalSigmaFoldsAsSigmaButNothingBecomesTwoCharacters) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  EXPECT_EQ(LowerCase("\u03C3\u03AC\u03C2"), "\u03C3\u03AC\u03C3");
  EXPECT_EQ(LowerCase("\u03A3\u0386\u03A3"), "\u03C3\u03AC\u03C3");
  EXPECT_EQ(FoldWide(0x03C2), 0x03C3u);
  EXPECT_EQ(LowerCase("STRASSE \u00DF"), "strasse \u00DF");  // no one-to-many folding
}

TEST(TextCase, ASingleByteLocaleWithoutSigmaHasNoSigmaBytes) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  const SigmaBytes sigma = SigmaBytesOfLocale();
  EXPECT_EQ(sigma.finalSigma, -1);
  EXPECT_EQ(FoldByte(0xF2, sigma), '\xF2');
  EXPECT_EQ(FoldByte('S', sigma), 's');
}

TEST(TextCase, Utf8LocaleKeepsInvalidBytes) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  EXPECT_EQ(LowerCase("A\xFF"
                      "B"),
            "a\xFF"
            "b");
  EXPECT_EQ(LowerCase("\xC3"
                      "A"),
            "\xC3"
            "a");                                        // lead byte without continuation
  EXPECT_EQ(LowerCase("\x84\xC3\x84"), "\x84\xC3\xA4");  // stray continuation, then a valid Ä
  EXPECT_EQ(LowerCase("X\xE2\x84"), "x\xE2\x84");        // cut short at the end
  EXPECT_EQ(LowerCase("\xC0\xC1"), "\xC0\xC1");          // overlong forms are not characters
  EXPECT_EQ(LowerCase("\xED\xA0\x80"), "\xED\xA0\x80");  // nor are surrogates
}

}  // namespace
}  // namespace pelmora
