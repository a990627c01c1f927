// The recent-file label on POSIX: the text after the last '/' (recent_file_label_win32_test.cpp
// has the Windows form, which looks for the backslash).
#include <gtest/gtest.h>

#include "settings/recent_files.h"

namespace pelmora {
namespace {

TEST(RecentFileLabelPosix, IsTheTextAfterTheLastSlash) {
  EXPECT_EQ(RecentFileLabel("/does/not/exist.pmlog"), "exist.pmlog");
  EXPECT_EQ(RecentFileLabel("/var/log/pelmora/2024-05-01.pmlog"), "2024-05-01.pmlog");
  EXPECT_EQ(RecentFileLabel("/top.pmlog"), "top.pmlog");
  EXPECT_EQ(RecentFileLabel("./relative/r.pmlog"), "r.pmlog");
  EXPECT_EQ(RecentFileLabel("/var/log/"), "");
  EXPECT_EQ(RecentFileLabel("/odd\\name.pmlog"), "odd\\name.pmlog");
}

}  // namespace
}  // namespace pelmora
