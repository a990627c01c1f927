// File > Save Flags As... and File > Open Flags... in the Windows window: the common file dialogs
// answered as a user answers them, then the session's answer in the status bar.
#include <windows.h>

#include <dlgs.h>

#include <string>

#include "logmodel/log_file_support.h"
#include "logmodel/wide_text.h"
#include "window_fixture.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

// The file name box of the explorer-style dialog, then its Open (Save) button.
void TypeFileNameAndAccept(HWND dialog, const std::string& path) {
  SetDlgItemTextW(dialog, cmb13, WideFromUtf8(path).c_str());
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
}

class FlagFileTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Event 135 for records 35, 85, ... 985.
    file_.WriteRecords(NumberedRecords(1000, 1000));
  }

  TempLogFile file_{"flag file.pmlog"};
};

TEST_F(FlagFileTest, SavedFlagsComeBackThroughOpenFlags) {
  Start(file_.path());
  ChooseField(3);
  SetText(IDC_CONTAINING, "135");
  Click(IDC_FLAG);
  ASSERT_EQ(Dialog().Session().Flags().Count(), 20u);
  const std::string saved = file_.directory() + "\\Σημαίες.pmflags";

  AnswerDialog("Save Flags As", [&](HWND dialog) { TypeFileNameAndAccept(dialog, saved); });
  Command(ID_FILE_SAVE_FLAGS_AS);
  EXPECT_EQ(StatusText(0), "Flags saved to Σημαίες.pmflags: 20 records flagged by 1 search.");
  EXPECT_NE(GetFileAttributesW(WideFromUtf8(saved).c_str()), INVALID_FILE_ATTRIBUTES);

  Click(IDC_CLEAR_FLAGS);
  ASSERT_EQ(Dialog().Session().Flags().Count(), 0u);
  AnswerDialog("Open Flags", [&](HWND dialog) { TypeFileNameAndAccept(dialog, saved); });
  Command(ID_FILE_OPEN_FLAGS);
  EXPECT_EQ(Dialog().Session().Flags().Count(), 20u);
  EXPECT_EQ(StatusText(0),
            "Flags opened from Σημαίες.pmflags: 20 records flagged by 1 search. Ctrl+Z drops "
            "them.");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FlagFileTest, SaveWithoutFlagsIsRefusedInAMessage) {
  Start(file_.path());
  const std::string saved = file_.directory() + "\\none.pmflags";
  AnswerDialog("Save Flags As", [&](HWND dialog) { TypeFileNameAndAccept(dialog, saved); });
  Command(ID_FILE_SAVE_FLAGS_AS);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "There are no flags to save.");
  EXPECT_EQ(GetFileAttributesW(WideFromUtf8(saved).c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace pelmora::test
