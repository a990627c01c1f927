/*
 * Checks that on Windows AbsolutePath resolves "." and ".." steps, turns slashes into backslashes
 * and keeps the drive.
 */
#include <gtest/gtest.h>

#include "session/absolute_path.h"

namespace pelmora {
namespace {

TEST(AbsolutePath, StepsAreRemovedAndDrivesKept) {
  EXPECT_EQ(AbsolutePath("C:\\logs\\.\\x\\..\\a.pmlog"), "C:\\logs\\a.pmlog");
  EXPECT_EQ(AbsolutePath("C:/logs/a.pmlog"), "C:\\logs\\a.pmlog");
  EXPECT_EQ(AbsolutePath(""), "");
}

TEST(AbsolutePath, ARelativePathIsMadeAbsolute) {
  const std::string full = AbsolutePath("a.pmlog");
  ASSERT_GE(full.size(), 3u);
  // The drive letter depends on the working directory, so only the ":\" after it is checked.
  EXPECT_EQ(full.substr(1, 2), ":\\");
  EXPECT_EQ(full.substr(full.size() - 8), "\\a.pmlog");
}

}  // namespace
}  // namespace pelmora
