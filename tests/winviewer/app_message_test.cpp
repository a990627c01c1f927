// The application's message boxes: the product's name as caption, and the reason when the user
// guide cannot be opened.

#include <windows.h>

#include <string>

#include "window_fixture.h"
#include "winviewer/help_launcher.h"

namespace pelmora {
namespace {

class AppMessageTest : public test::WindowTest {};

// Every text of the box's static controls, the message among them.
std::string TextOf(HWND dialog) {
  std::string texts;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM out) -> BOOL {
        char name[32] = "";
        char text[512] = "";
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0) {
          *reinterpret_cast<std::string*>(out) += text;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

TEST_F(AppMessageTest, CaptionIsTheProductName) {
  std::string shown;
  AnswerDialog("PelmoraLog", [&shown](HWND dialog) {
    shown = TextOf(dialog);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  win::ShowAppMessage(nullptr, "Something to say.");
  EXPECT_NE(shown.find("Something to say."), std::string::npos) << shown;
}

// The tests' executable has no guide beside it: the message says so.
TEST_F(AppMessageTest, HelpWithoutAGuideSaysWhy) {
  ASSERT_EQ(win::HelpFilePath(), "");
  std::string shown;
  AnswerDialog("PelmoraLog", [&shown](HWND dialog) {
    shown = TextOf(dialog);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  win::LaunchHelp(nullptr);
  EXPECT_NE(shown.find("Failed to launch help."), std::string::npos) << shown;
  EXPECT_NE(shown.find("The user guide is not installed."), std::string::npos) << shown;
}

}  // namespace
}  // namespace pelmora
