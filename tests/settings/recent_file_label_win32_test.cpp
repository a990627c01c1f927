// The recent-file label on Windows: the text after the last backslash, found by the multibyte
// reverse search so that a double-byte character whose trail byte is 92 is not taken for one.
#include <gtest/gtest.h>

#include "settings/recent_files.h"

// Last: its one-letter macros (_S1 and the like) would break the standard headers.
#include <mbctype.h>

namespace pelmora {
namespace {

// Sets the C run-time's multibyte code page for one test and puts the previous one back.
class MultibyteCodePage {
 public:
  explicit MultibyteCodePage(int codePage) : previous_(_getmbcp()) {
    active_ = _setmbcp(codePage) == 0;
  }
  ~MultibyteCodePage() { _setmbcp(previous_); }
  MultibyteCodePage(const MultibyteCodePage&) = delete;
  MultibyteCodePage& operator=(const MultibyteCodePage&) = delete;
  bool Active() const { return active_; }

 private:
  int previous_;
  bool active_ = false;
};

TEST(RecentFileLabelWin32, IsTheTextAfterTheLastBackslash) {
  EXPECT_EQ(RecentFileLabel("C:\\logs\\pelmora\\2024-05-01.pmlog"), "2024-05-01.pmlog");
  EXPECT_EQ(RecentFileLabel("\\\\server\\share\\top.pmlog"), "top.pmlog");
  EXPECT_EQ(RecentFileLabel("C:\\logs\\"), "");
  EXPECT_EQ(RecentFileLabel("relative.pmlog"), "");
  EXPECT_EQ(RecentFileLabel("C:/logs/slashes.pmlog"), "");  // only the backslash separates
  EXPECT_EQ(RecentFileLabel(""), "");
}

TEST(RecentFileLabelWin32, DoubleByteTrailByteIsNoSeparator) {
  const MultibyteCodePage japanese(932);
  if (!japanese.Active()) {
    GTEST_SKIP() << "code page 932 is not available";
  }
  // 0x95 0x5C is one character of code page 932; its second byte is the backslash's code.
  EXPECT_EQ(RecentFileLabel("C:\\logs\\\x95\x5C.pmlog"), "\x95\x5C.pmlog");
  EXPECT_EQ(RecentFileLabel("C:\\\x95\x5C\\mail.pmlog"), "mail.pmlog");
  EXPECT_EQ(RecentFileLabel("\x95\x5C.pmlog"), "");
}

}  // namespace
}  // namespace pelmora
