/*
 * Registers the log file type in a temporary home, then asks the installed xdg-mime, under two
 * desktop names, which type x.pmlog has and which desktop file opens that type. XdgMime starts the
 * program with posix_spawn, a given environment and a pipe on its standard output.
 * ExpectDesktopFindsTheType skips when a needed program is missing, builds the home and the file,
 * and compares the first line of each answer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/helper_program.h"
#include "shell/log_file_type.h"
#include "shell/temp_xdg_home.h"

namespace pelmora {
namespace {

// Runs xdg-mime in an environment of our own making, so that whatever desktop the test runner
// sits in cannot steer it, and returns its first line of output.
std::string XdgMime(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes into the pipe and its error output to /dev/null, so only the
  // answer is read.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  std::vector<char*> envp;
  for (std::string& variable : variables) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or read would never see end of file once the child
  // ends.
  close(pipeEnds[1]);
  std::string output;
  char buffer[512];
  ssize_t got = 0;
  // Reading stops at end of file, which comes when the child closes its output; after a failed
  // spawn nothing is read.
  while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  if (spawned == 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }
  // With no newline, find gives npos and substr keeps the whole output.
  return output.substr(0, output.find('\n'));
}

// xdg-mime asks a different program per desktop: `mimetype` on a generic one, `gio` on GNOME.
void ExpectDesktopFindsTheType(const char* desktop, const char* typeProgram) {
  const auto xdgMime = FindProgram("xdg-mime");
  if (!xdgMime || !FindProgram("update-mime-database") || !FindProgram(typeProgram)) {
    GTEST_SKIP() << "xdg-mime, update-mime-database or " << typeProgram << " is not installed";
  }
  const test::TempXdgHome home;
  // Registration writes into the temporary home, since the helper has just pointed HOME and the
  // XDG variables there.
  RegisterLogFileType();
  const std::string log = home.Root() + "/x.pmlog";
  // A non-empty file: some desktops call every empty file plain text without looking at its name.
  test::WriteText(log, std::string(312, '\0'));
  const char* path = std::getenv("PATH");
  // Only these variables reach xdg-mime; PATH falls back to a fixed list when it is unset.
  const std::vector<std::string> environment = {
      "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
      "HOME=" + home.Root(),
      "XDG_DATA_HOME=" + home.DataHome(),
      "XDG_CONFIG_HOME=" + home.ConfigHome(),
      "XDG_DATA_DIRS=/usr/local/share:/usr/share",
      "XDG_CONFIG_DIRS=/etc/xdg",
      std::string("XDG_CURRENT_DESKTOP=") + desktop,
      "GIO_USE_VFS=local",
  };
  EXPECT_EQ(XdgMime(*xdgMime, {"query", "filetype", log}, environment), "application/x-pelmoralog");
  EXPECT_EQ(XdgMime(*xdgMime, {"query", "default", "application/x-pelmoralog"}, environment),
            "pelmoralog.desktop");
}

TEST(XdgMime, GenericDesktopKnowsTheTypeAndItsDefault) {
  ExpectDesktopFindsTheType("X-Generic", "mimetype");
}

TEST(XdgMime, GnomeDesktopKnowsTheTypeAndItsDefault) {
  ExpectDesktopFindsTheType("GNOME", "gio");
}

}  // namespace
}  // namespace pelmora
