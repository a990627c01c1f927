// The recent-file label on Windows: the text after the last backslash of the UTF-8 path. The cut
// falls on a character boundary whatever the multibyte code page of the C run-time says.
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

TEST(RecentFileLabelWin32, CutsUtf8NamesOnCharacterBoundaries) {
  EXPECT_EQ(RecentFileLabel("C:\\Отчёты\\Журнал.pmlog"), "Журнал.pmlog");
  EXPECT_EQ(RecentFileLabel("C:\\Günlüğ\\Günlük kayıt.pmlog"), "Günlük kayıt.pmlog");
  EXPECT_EQ(RecentFileLabel("D:\\Αρχεία\\"), "");
}

TEST(RecentFileLabelWin32, Utf8CutIgnoresTheDoubleByteCodePage) {
  const MultibyteCodePage japanese(932);
  if (!japanese.Active()) {
    GTEST_SKIP() << "code page 932 is not available";
  }
  // Read as code page 932, the last byte of "ğ" (0xC4 0x9F) leads a double-byte character whose
  // trail byte would be the backslash after it; the path is UTF-8, so that backslash separates.
  EXPECT_EQ(RecentFileLabel("C:\\Günlüğ\\kayıt.pmlog"), "kayıt.pmlog");
  EXPECT_EQ(RecentFileLabel("C:\\ğ\\ğ.pmlog"), "ğ.pmlog");
}

}  // namespace
}  // namespace pelmora
