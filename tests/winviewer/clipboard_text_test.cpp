// The clipboard copy: UTF-8 text placed as CF_UNICODETEXT and as code-page CF_TEXT, both
// NUL-terminated, and what becomes of a clipboard it cannot open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "winviewer/clipboard_text.h"

namespace pelmora::win {
namespace {

std::string ReadClipboard() {
  std::string text;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_TEXT); data != nullptr) {
      text = static_cast<const char*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  return text;
}

std::wstring ReadUnicodeClipboard() {
  std::wstring text;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
      text = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  return text;
}

TEST(ClipboardTextTest, Utf8TextIsPlacedAsUnicodeTextAndReadBackWhole) {
  ASSERT_EQ(PlaceTextOnClipboard("Time,Thread\r\nВстреча ÖZTÜRK muñoz TAKİP"),
            ClipboardFailure::kNone);
  EXPECT_EQ(ReadUnicodeClipboard(), L"Time,Thread\r\nВстреча ÖZTÜRK muñoz TAKİP");
  // A program that reads only 8-bit text gets something, not nothing.
  EXPECT_EQ(ReadClipboard().rfind("Time,Thread\r\n", 0), 0u);
  ASSERT_EQ(PlaceTextOnClipboard("second"), ClipboardFailure::kNone);
  EXPECT_EQ(ReadUnicodeClipboard(), L"second");
  EXPECT_EQ(ReadClipboard(), "second");
  // Invalid UTF-8 is shown as the replacement character, never dropped with the rest.
  ASSERT_EQ(PlaceTextOnClipboard("a\xFFz"), ClipboardFailure::kNone);
  EXPECT_EQ(ReadUnicodeClipboard(), L"a\uFFFDz");
}

TEST(ClipboardTextTest, TheEightBitFormIsInTheAnsiCodePage) {
  if (GetACP() != 1252) {
    GTEST_SKIP() << "the expected bytes are of code page 1252";
  }
  ASSERT_EQ(PlaceTextOnClipboard("ÖZTÜRK muñoz"), ClipboardFailure::kNone);
  EXPECT_EQ(ReadClipboard(), "\xD6ZT\xDCRK mu\xF1oz");
}

TEST(ClipboardTextTest, AClipboardHeldByAnotherWindowCannotBeOpened) {
  HWND holder =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(OpenClipboard(holder));
  const ClipboardFailure result = PlaceTextOnClipboard("x");
  CloseClipboard();
  DestroyWindow(holder);
  EXPECT_EQ(result, ClipboardFailure::kCannotOpen);
  EXPECT_EQ(ClipboardFailureText(result), "Cannot open the Clipboard");
}

}  // namespace
}  // namespace pelmora::win
