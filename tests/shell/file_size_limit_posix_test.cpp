// A file-size limit (ulimit -f) must make writes fail, not end the program.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/atomic_file.h"
#include "shell/file_size_limit.h"
#include "shell/temp_xdg_home.h"

namespace pelmora {
namespace {

TEST(FileSizeLimit, WritePastTheLimitFailsAndTheProgramGoesOn) {
  const test::TempXdgHome home;
  const std::string path = home.Root() + "/big.file";
  // The limit is set in a forked child, so the test process keeps its own limit. The child reports
  // through its exit status: 0 for a failed update, 1 for any other result, 3 if setrlimit failed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    LetFileSizeLimitFailWrites();
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(3);
    }
    // 64 KiB is sixteen times the 4096-byte limit.
    const FileUpdate update = UpdateFile(path, std::string(64 * 1024, 'x'));
    _exit(update == FileUpdate::kFailed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::is_empty(home.Root()));  // and no temporary was left
}

}  // namespace
}  // namespace pelmora
