// A log a server wrote in the ANSI code page (1252 here, as under Wine): Auto reads it so, the
// search takes Unicode typed in Containing, Copy puts Unicode on the clipboard, and View > Encoding
// changes the reading with its radio mark where it belongs.
#include <windows.h>

#include <optional>
#include <string>

#include "logmodel/log_file_support.h"
#include "logmodel/wide_text.h"
#include "session/encoding_menu.h"
#include "window_fixture.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

class CodePageLogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(GetACP(), 1252u) << "the test expects the code page Wine's English locale has";
    log_.WriteRecords({MakeRecord(0, 1, 1, 100, "", "m0", "Log opened"),
                       MakeRecord(1, 1, 1, 100, "",
                                  "Gr\xFC\xDF"
                                  "e",
                                  "\xFC"
                                  "ber alles"),
                       MakeRecord(2, 1, 1, 100, "", "m2", "UEBER")});
  }

  std::string MenuText(int id) const {
    wchar_t text[128] = {};
    GetMenuStringW(GetMenu(Window()), static_cast<UINT>(id), text, 128, MF_BYCOMMAND);
    return Utf8FromWide(text);
  }
  bool Checked(int id) const {
    return (GetMenuState(GetMenu(Window()), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
  }

  TempLogFile log_{"legacy.pmlog"};
};

TEST_F(CodePageLogTest, AutoReadsTheAnsiCodePageAndCopiesUnicode) {
  Start(log_.path());
  EXPECT_EQ(MenuText(command::kEncodingAuto), "&Auto (windows-1252)");
  EXPECT_TRUE(Checked(command::kEncodingAuto));

  SetText(IDC_CONTAINING, "ÜBER");
  Click(IDC_FLAG);
  EXPECT_NE(StatusText(0).find("1 record"), std::string::npos) << StatusText(0);

  EmptyTheClipboard();
  Command(ID_EDIT_SELECT_ALL);
  Command(ID_EDIT_COPY);
  const std::optional<std::string> copied = ClipboardText();
  ASSERT_TRUE(copied.has_value());
  EXPECT_NE(copied->find("Grüße"), std::string::npos) << *copied;
  EXPECT_NE(copied->find("über alles"), std::string::npos) << *copied;
}

TEST_F(CodePageLogTest, ViewEncodingMovesTheMarkAndTheReading) {
  Start(log_.path());
  const int greek = EncodingCommandOf("windows-1253");
  Command(greek);
  EXPECT_TRUE(Checked(greek));
  EXPECT_FALSE(Checked(command::kEncodingAuto));
  EXPECT_EQ(MenuText(command::kEncodingAuto), "&Auto");
  // 0xFC is Greek small omicron with tonos in 1253: the letters change with the reading.
  EmptyTheClipboard();
  Command(ID_EDIT_SELECT_ALL);
  Command(ID_EDIT_COPY);
  const std::optional<std::string> copied = ClipboardText();
  ASSERT_TRUE(copied.has_value());
  EXPECT_NE(copied->find("όber alles"), std::string::npos) << *copied;

  Command(command::kEncodingAuto);
  EXPECT_TRUE(Checked(command::kEncodingAuto));
  EXPECT_FALSE(Checked(greek));
}

}  // namespace
}  // namespace pelmora::test
