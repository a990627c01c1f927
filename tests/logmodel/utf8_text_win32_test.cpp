/*
 * Checks that on Windows AppendUtf8 converts from the ANSI code page: ASCII on any system, and
 * 1252 bytes such as 0x80 to € where 1252 is the code page.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "logmodel/utf8_text.h"

namespace pelmora {
namespace {

TEST(Utf8Text, ConvertsFromTheAnsiCodePage) {
  std::string out;
  AppendUtf8(out, "plain, ascii");
  EXPECT_EQ(out, "plain, ascii");
  if (GetACP() != 1252) {
    GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
  }
  out.clear();
  AppendUtf8(out,
             "Gr\xFC\xDF"
             "e \xE9t\xE9 \x80");
  EXPECT_EQ(out, "Grüße été €");
}

}  // namespace
}  // namespace pelmora
