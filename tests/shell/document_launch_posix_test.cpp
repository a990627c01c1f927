/*
 * Tests OpenWithDesktop and RunQuietlyFor on POSIX. The fixture gives each test a fresh temporary
 * folder, makes it the whole PATH and writes a small HTML file into it. InstallOpener writes a
 * shell script named xdg-open that records its first argument in a file called "opened" and exits
 * with a chosen status, and Opened reads that record back. The tests steer the launch outcome
 * through the script's exit status and then check what reason came back and which argument, if
 * any, reached the script. TearDown restores PATH and deletes the folder.
 */
#include "shell/document_launch.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/helper_program.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// PATH holds only a folder of this test, where a stand-in xdg-open can be put.
class DocumentLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pelmora-launch-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name; a
    // failure stops SetUp before PATH is touched.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    const char* path = std::getenv("PATH");
    // An unset PATH is saved as an empty string, so TearDown sets PATH to empty rather than
    // unsetting it.
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", folder_.c_str(), 1);
    guide_ = folder_ / "index.html";
    std::ofstream(guide_) << "<html></html>";
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(folder_);
  }

  // An xdg-open that notes its argument and ends with `status`.
  void InstallOpener(int status) const {
    const fs::path script = folder_ / "xdg-open";
    // printf '%s' writes the argument with no trailing newline, so Opened returns exactly the path
    // that was handed on.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (folder_ / "opened").string()
                          << "'\nexit " << status << "\n";
    // owner_all gives the owner read, write and execute, which is enough for the script to run
    // from PATH.
    fs::permissions(script, fs::perms::owner_all);
  }
  std::string Opened() const {
    std::ifstream in(folder_ / "opened");
    // If the script never ran, the file is absent, the stream fails and this returns an empty
    // string.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
  fs::path guide_;
  std::string savedPath_;
};

TEST_F(DocumentLaunchTest, OpenerThatSucceedsLaunchesTheFile) {
  InstallOpener(0);
  const DocumentLaunch launch = OpenWithDesktop(guide_.string());
  EXPECT_TRUE(launch.launched);
  EXPECT_EQ(launch.reason, "");
  EXPECT_EQ(Opened(), guide_.string());
}

// xdg-open's own statuses: 3 when no program for the type (no browser) was found, 4 when the
// program failed. Neither is a launch.
TEST_F(DocumentLaunchTest, OpenerFailureIsNoLaunchAndSaysWhy) {
  InstallOpener(3);
  const DocumentLaunch noBrowser = OpenWithDesktop(guide_.string());
  EXPECT_FALSE(noBrowser.launched);
  EXPECT_NE(noBrowser.reason.find("no web browser"), std::string::npos) << noBrowser.reason;
  InstallOpener(4);
  const DocumentLaunch failed = OpenWithDesktop(guide_.string());
  EXPECT_FALSE(failed.launched);
  EXPECT_NE(failed.reason.find("failed"), std::string::npos) << failed.reason;
}

TEST_F(DocumentLaunchTest, MissingOpenerOrFileIsNoLaunch) {
  // InstallOpener has not run yet, so PATH holds no xdg-open at all.
  const DocumentLaunch noOpener = OpenWithDesktop(guide_.string());
  EXPECT_FALSE(noOpener.launched);
  EXPECT_NE(noOpener.reason.find("xdg-open is not installed"), std::string::npos);
  InstallOpener(0);
  // The file lies in a folder with a non-ASCII name that does not exist; the expected reason is
  // the path followed by the system's message for a missing file.
  const std::string missing = (folder_ / "Οδηγός" / "index.html").string();
  const DocumentLaunch noFile = OpenWithDesktop(missing);
  EXPECT_FALSE(noFile.launched);
  EXPECT_EQ(noFile.reason, missing + ": No such file or directory");
  EXPECT_EQ(Opened(), "");  // nothing was handed on
}

TEST(HelperRunTest, ProgramStillRunningIsLeftRunning) {
  const auto start = std::chrono::steady_clock::now();
  // The child sleeps one second but the call waits only 100 ms, so it must come back while the
  // child still runs; the 900 ms bound shows that it did not wait for the end.
  const HelperRun running =
      RunQuietlyFor("/bin/sh", {"-c", "sleep 1"}, std::chrono::milliseconds(100));
  EXPECT_EQ(running.state, HelperRun::State::kStillRunning);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  const HelperRun ended = RunQuietlyFor("/bin/sh", {"-c", "exit 7"}, std::chrono::seconds(10));
  EXPECT_EQ(ended.state, HelperRun::State::kExited);
  EXPECT_EQ(ended.exitStatus, 7);
  EXPECT_EQ(RunQuietlyFor("/no/such/program", {}, std::chrono::seconds(1)).state,
            HelperRun::State::kNotStarted);
}

}  // namespace
}  // namespace pelmora
