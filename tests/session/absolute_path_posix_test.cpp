/*
 * Checks that AbsolutePath joins a relative path to the working directory, removes "." and ".."
 * steps and doubled separators, and leaves non-UTF-8 bytes as they are.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "session/absolute_path.h"

namespace pelmora {
namespace {

std::string CurrentDirectory() {
  char buffer[4096];
  // An empty result on failure makes the ASSERT in the caller stop the test.
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

TEST(AbsolutePath, ARelativePathJoinsTheWorkingDirectory) {
  const std::string cwd = CurrentDirectory();
  ASSERT_FALSE(cwd.empty());
  // With "/" as the working directory, a plain join would give "//a.pmlog", so the expected value
  // drops that slash.
  EXPECT_EQ(AbsolutePath("a.pmlog"), (cwd == "/" ? "" : cwd) + "/a.pmlog");
}

TEST(AbsolutePath, StepsAndDoubledSeparatorsAreRemoved) {
  EXPECT_EQ(AbsolutePath("/var//log/./x/../a.pmlog"), "/var/log/a.pmlog");
  EXPECT_EQ(AbsolutePath("/../a.pmlog"), "/a.pmlog");  // nothing above the root
  EXPECT_EQ(AbsolutePath("/logs/"), "/logs");
  EXPECT_EQ(AbsolutePath("/"), "/");
  EXPECT_EQ(AbsolutePath(""), "");
}

TEST(AbsolutePath, BytesOfOtherEncodingsPassUnchanged) {
  EXPECT_EQ(AbsolutePath("/l\xF6gs/\xE6\x97\xA5.pmlog"), "/l\xF6gs/\xE6\x97\xA5.pmlog");
}

}  // namespace
}  // namespace pelmora
