// A long search shows its progress with Cancel; Cancel leaves the flags as they were (none), and
// the window takes no other command while the search runs.
#include <windows.h>

#include "logmodel/log_file_support.h"
#include "window_fixture.h"
#include "winviewer/progress_window.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

// 8 GiB of holes: a search through them runs for seconds, long enough to be cancelled.
constexpr uint64_t kLongLogSize = uint64_t{8} << 30;

struct Observed {
  bool progressShown = false;
  bool ownerDisabled = false;
  bool secondCommandIgnored = false;
  HWND owner = nullptr;
  const LogSession* session = nullptr;
};
Observed g_observed;

// Runs while the search lets messages through: looks at the progress window, tries a second
// command, then presses Cancel.
void CALLBACK WhileSearching(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND progress = win::ProgressWindow::Current();
  if (progress == nullptr) {
    return;
  }
  KillTimer(nullptr, timer);
  g_observed.progressShown = IsWindowVisible(progress) != FALSE;
  char text[128] = "";
  GetDlgItemTextA(progress, IDC_PROGRESS_TEXT, text, sizeof(text));
  g_observed.progressShown = g_observed.progressShown && std::string(text).find("Flagging") == 0;
  g_observed.ownerDisabled = IsWindowEnabled(g_observed.owner) == FALSE;
  // A second Flag arriving meanwhile must not start on half-changed state.
  SendMessageA(g_observed.owner, WM_COMMAND, MAKEWPARAM(IDC_FLAG, BN_CLICKED), 0);
  g_observed.secondCommandIgnored = g_observed.session->Busy() &&
                                    g_observed.session->Flags().Empty() &&
                                    win::ProgressWindow::Current() == progress;
  SendMessageA(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

class ProgressWindowTest : public WindowTest {};

TEST_F(ProgressWindowTest, CancelEndsALongSearchAndFlagsNothing) {
  TempLogFile file("long.pmlog");
  file.WriteRecords({MakeRecord(1, 1, 1, 135, "", "", "first")});
  GrowSparse(file.path(), kLongLogSize);
  Start(file.path());
  Dialog().SetProgressDelay(0);

  g_observed = {};
  g_observed.owner = Window();
  g_observed.session = &Dialog().Session();
  SetTimer(nullptr, 0, 100, &WhileSearching);
  // A Description search reads all 27 M records; All Entries would flag them without reading
  // the file, too fast to be cancelled.
  ChooseField(6);
  SetText(IDC_CONTAINING, "first");
  Click(IDC_FLAG);
  EXPECT_TRUE(g_observed.progressShown);
  EXPECT_TRUE(g_observed.ownerDisabled);
  EXPECT_TRUE(g_observed.secondCommandIgnored);
  EXPECT_TRUE(Dialog().Session().Flags().Empty());
  EXPECT_EQ(win::ProgressWindow::Current(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(Window()));
  EXPECT_FALSE(Dialog().Session().Busy());
}

}  // namespace
}  // namespace pelmora::test
