// The one crossing between the program's UTF-8 and the wide Win32 calls: whole round trips for
// the scripts in use, and U+FFFD instead of a failure for what cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "logmodel/wide_text.h"

namespace pelmora {
namespace {

TEST(WideText, RoundTripsEveryScriptWhole) {
  EXPECT_EQ(WideFromUtf8("C:\\Журналы\\Günlük kayıt.pmlog"), L"C:\\Журналы\\Günlük kayıt.pmlog");
  EXPECT_EQ(WideFromUtf8("Ελληνικά TAKİP €"), L"Ελληνικά TAKİP €");
  // Outside the basic plane: a surrogate pair each way.
  EXPECT_EQ(WideFromUtf8("\xF0\x9F\x93\xA7"), std::wstring(L"\xD83D\xDCE7"));
  EXPECT_EQ(Utf8FromWide(std::wstring(L"\xD83D\xDCE7")), "\xF0\x9F\x93\xA7");
  for (const char* text : {"", "plain", "Встреча ÖZTÜRK muñoz TAKİP", "a\tb\r\n"}) {
    EXPECT_EQ(Utf8FromWide(WideFromUtf8(text)), text);
  }
}

TEST(WideText, EmbeddedNulsAreKept) {
  const std::string text("a\0b", 3);
  EXPECT_EQ(WideFromUtf8(text), std::wstring(L"a\0b", 3));
  EXPECT_EQ(Utf8FromWide(std::wstring(L"a\0b", 3)), text);
}

TEST(WideText, WhatCannotBeReadBecomesTheReplacementCharacter) {
  // A code-page byte, a cut sequence and an overlong form: never an empty result.
  EXPECT_EQ(WideFromUtf8("G\xFCnl\xFCk"), L"G\uFFFDnl\uFFFDk");
  EXPECT_EQ(WideFromUtf8("ab\xD0"), L"ab\uFFFD");
  EXPECT_EQ(WideFromUtf8("x\xC0\xAFy").find(L'/'), std::wstring::npos);
  // An unpaired surrogate from a window's text.
  EXPECT_EQ(Utf8FromWide(std::wstring(L"a\xD800z")), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace pelmora
