// The clipboard copy: CF_TEXT, NUL-terminated, and what becomes of a clipboard it cannot open.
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

TEST(ClipboardTextTest, TextIsPlacedAsCfTextAndReadBackByteForByte) {
  const std::string text =
      "Time,Thread\r\n12:00:00,  7\r\n\xE4\xF6";  // code-page bytes pass unchanged
  ASSERT_EQ(PlaceTextOnClipboard(text), ClipboardFailure::kNone);
  EXPECT_EQ(ReadClipboard(), text);
  ASSERT_EQ(PlaceTextOnClipboard("second"), ClipboardFailure::kNone);
  EXPECT_EQ(ReadClipboard(), "second");
}

TEST(ClipboardTextTest, AClipboardHeldByAnotherWindowCannotBeOpened) {
  HWND holder =
      CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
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
