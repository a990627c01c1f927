// Logs whose names lie outside the ANSI code page, and text typed outside it: the window reads and
// shows them through the wide calls and hands the session UTF-8, on every way a log is opened.
#include <windows.h>

#include <commdlg.h>
// The common dialogs' control ids, after commdlg.h.
#include <dlgs.h>

#include <memory>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/wide_text.h"
#include "shell/start_request.h"
#include "window_fixture.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

constexpr const char* kCyrillic = "Журнал.pmlog";
constexpr const char* kTurkish = "Günlük kayıt.pmlog";

class UnicodeNamesTest : public WindowTest {
 protected:
  // A log of `count` records named `name`, kept for the whole test.
  const TempLogFile& Log(const char* name, uint32_t count) {
    logs_.push_back(std::make_unique<TempLogFile>(name));
    logs_.back()->WriteRecords(NumberedRecords(count, 0));
    return *logs_.back();
  }

  std::vector<std::unique_ptr<TempLogFile>> logs_;
};

TEST_F(UnicodeNamesTest, TheCommandLineOpensNamesOutsideTheCodePage) {
  for (const char* name : {kCyrillic, kTurkish}) {
    SCOPED_TRACE(name);
    const TempLogFile& log = Log(name, 25);
    // What the program's start reads: the wide command line, as a double-click hands it over.
    const std::wstring line =
        L"\"C:\\Program Files\\PelmoraLog\\pelmoralog.exe\" \"" + WideFromUtf8(log.path()) + L"\"";
    const StartRequest request =
        StartRequestFromCommandLine(CommandLineAfterProgramName(Utf8FromWide(line)));
    ASSERT_EQ(request.paths.size(), 1u);
    EXPECT_EQ(request.paths.front(), log.path());
    Start(request.paths.front());
    EXPECT_EQ(ListCount(), 25);
    EXPECT_EQ(Title(), std::string(name) + " PelmoraLog");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    SendMessageW(Window(), WM_CLOSE, 0, 0);
    Pump();
  }
}

TEST_F(UnicodeNamesTest, TheOpenDialogOpensANameOutsideTheCodePage) {
  const TempLogFile& log = Log(kCyrillic, 12);
  Start();
  const std::wstring typed = WideFromUtf8(log.path());
  AnswerDialog("Open", [&typed](HWND dialog) {
    // The file name box of the explorer-style dialog, then its Open button.
    SetDlgItemTextW(dialog, cmb13, typed.c_str());
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(ID_FILE_OPEN);
  EXPECT_EQ(ListCount(), 12);
  EXPECT_EQ(Title(), std::string(kCyrillic) + " PelmoraLog");
  EXPECT_EQ(RecentSlot(0), log.path());
}

TEST_F(UnicodeNamesTest, RecentFilesReopenNamesOutsideTheCodePageAfterARestart) {
  const TempLogFile& cyrillic = Log(kCyrillic, 30);
  const TempLogFile& turkish = Log(kTurkish, 40);
  Start(cyrillic.path());
  Dialog().OpenLogFile(turkish.path());
  Pump();
  SendMessageW(Window(), WM_CLOSE, 0, 0);
  Pump();

  Start();
  EXPECT_EQ(RecentSlot(0), turkish.path());
  EXPECT_EQ(RecentSlot(1), cyrillic.path());
  const std::vector<std::string> items = FileMenuItems();
  ASSERT_GE(items.size(), 6u);  // after Open, Open Folder, Export and a separator
  EXPECT_EQ(items[4], kTurkish);
  EXPECT_EQ(items[5], kCyrillic);
  Command(ID_FILE_MRU_FIRST + 1);
  EXPECT_EQ(Title(), std::string(kCyrillic) + " PelmoraLog");
  EXPECT_EQ(ListCount(), 30);
  Command(ID_FILE_MRU_FIRST + 1);  // the Turkish one, second now
  EXPECT_EQ(Title(), std::string(kTurkish) + " PelmoraLog");
  EXPECT_EQ(ListCount(), 40);
}

TEST_F(UnicodeNamesTest, TheContainingBoxHandsTheSessionUtf8) {
  const TempLogFile& log = Log(kTurkish, 20);
  Start(log.path());
  ASSERT_TRUE(SetWindowTextW(Item(IDC_CONTAINING), L"Встреча"));
  Click(IDC_FLAG);
  // The session words the result with the text it was given, and the window shows that.
  const std::string result = StatusText(0);
  EXPECT_NE(result.find("'Встреча'"), std::string::npos) << result;
  EXPECT_EQ(Text(IDC_CONTAINING), "Встреча");
  // The message for a file that is not there names it in full.
  Dialog().OpenLogFile(log.directory() + "\\Встреча ÖZTÜRK.pmlog");
  Pump();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("Встреча ÖZTÜRK.pmlog"), std::string::npos) << messages_[0];
}

}  // namespace
}  // namespace pelmora::test
