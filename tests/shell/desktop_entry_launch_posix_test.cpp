// The desktop entry as desktops read it: validated by desktop-file-validate and started by GLib's
// `gio launch`, for program paths that hold every character the Exec line must quote or escape.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/freedesktop_files.h"
#include "shell/helper_program.h"
#include "shell/temp_xdg_home.h"

namespace pelmora {
namespace {

using test::ReadText;
using test::TempXdgHome;
using test::WriteText;

// A program that writes its arguments, one per line, to `output`.
void WriteRecordingProgram(const std::string& path, const std::string& output) {
  // Wraps the path in single quotes for the shell, writing each embedded quote as '\'' (close the
  // quote, an escaped quote, reopen).
  std::string quotedOutput = "'";
  for (const char c : output) {
    quotedOutput += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  quotedOutput += "'";
  // Writes to a .part file and then renames it, so the waiting test never sees a half-written
  // file.
  WriteText(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + quotedOutput + ".part && mv " +
                      quotedOutput + ".part " + quotedOutput + "\n");
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

std::string WaitForText(const std::string& path) {
  // Polls every 20 ms for up to 15 seconds. A missing file gives a marker text, so the comparison
  // fails with a readable reason.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::filesystem::exists(path) ? ReadText(path) : std::string("(never started)");
}

TEST(DesktopEntryLaunch, AwkwardProgramPathsValidateAndStartTheProgramOnTheFile) {
  const auto validator = FindProgram("desktop-file-validate");
  const auto gio = FindProgram("gio");
  if (!validator || !gio) {
    GTEST_SKIP() << "desktop-file-validate or gio is not installed";
  }
  const TempXdgHome home;
  const std::string document = home.Root() + "/a log file.pmlog";
  WriteText(document, "");
  // Each folder name holds characters the Exec line must quote or escape: percent signs, double
  // and single quotes, runs of blanks, and shell substitutions.
  const char* const folders[] = {"100% sure", "say \"hi\"", "with  blanks", "$(touch pwned)",
                                 "`id` 50%%f \"$HOME\" 'quoted'"};
  int n = 0;
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    // The running number keeps the program folders, entries and output files apart.
    const std::string programFolder = home.Root() + "/" + std::to_string(++n) + " " + folder;
    std::filesystem::create_directories(programFolder);
    const std::string program = programFolder + "/viewer";
    const std::string output = home.Root() + "/arguments-" + std::to_string(n);
    WriteRecordingProgram(program, output);
    const auto entry = DesktopEntryText(program, false);
    ASSERT_TRUE(entry);
    const std::string entryPath = home.Root() + "/viewer-" + std::to_string(n) + ".desktop";
    WriteText(entryPath, *entry);
    EXPECT_TRUE(RunQuietly(*validator, {entryPath})) << *entry;
    EXPECT_TRUE(RunQuietly(*gio, {"launch", entryPath, document})) << *entry;
    // The program must receive the document path, unchanged, as its only argument.
    EXPECT_EQ(WaitForText(output), document + "\n") << *entry;
  }
  // No command in a folder name was run, checked here by the absence of a file named pwned under
  // the temporary root.
  EXPECT_FALSE(std::filesystem::exists(home.Root() + "/pwned"));
}

}  // namespace
}  // namespace pelmora
