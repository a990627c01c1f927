// What OutputFile does with what already stands at the path on POSIX systems: pipes, devices,
// symbolic links, permissions, read-only files, long names, a file size limit.

#include "logmodel/output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using test::TempLogFile;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

mode_t LinkType(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

mode_t Permissions(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// What is written into the FIFO at `path` while `write` runs. A descriptor of our own keeps the
// FIFO open for writing meanwhile, so that the reader never waits for good, even when nothing
// else opens the FIFO.
std::string ReadFifoWhile(const std::string& path, const std::function<void()>& write) {
  const int keeper = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  std::string received;
  std::thread reader([&] { received = ReadWhole(path); });
  write();
  ::close(keeper);
  reader.join();
  return received;
}

std::size_t Entries(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class OutputFilePosixTest : public ::testing::Test {
 protected:
  std::string In(const std::string& name) const { return folder_.directory() + "/" + name; }
  static bool WriteWhole(const std::string& path, std::string_view text,
                         ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse) {
    OutputFile file;
    if (!file.Create(path, readOnly)) {
      return false;
    }
    return file.Write(text) && file.Commit();
  }

  TempLogFile folder_;  // only its fresh folder is used
};

TEST_F(OutputFilePosixTest, WritesIntoAFifoWhichStaysAFifo) {
  const std::string fifo = In("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string text(200000, 'x');  // more than a pipe holds
  bool written = false;
  const std::string received = ReadFifoWhile(fifo, [&] { written = WriteWhole(fifo, text); });
  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), text.size());
  EXPECT_EQ(LinkType(fifo), S_IFIFO);
  EXPECT_EQ(Entries(folder_.directory()), 1u);  // the FIFO, no temporary beside it
}

TEST_F(OutputFilePosixTest, WritesThroughLinksToDevicesAndStandardStreams) {
  const std::string toNull = In("to-null");
  ASSERT_EQ(::symlink("/dev/null", toNull.c_str()), 0);
  EXPECT_TRUE(WriteWhole(toNull, "gone"));
  EXPECT_EQ(LinkType(toNull), S_IFLNK);
  EXPECT_EQ(LinkType("/dev/null"), S_IFCHR);

  // What a path such as /dev/stdout is: a link to the process's own descriptor of a pipe.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string toPipe = In("to-pipe");
  ASSERT_EQ(::symlink(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), toPipe.c_str()), 0);
  const bool written = WriteWhole(toPipe, "through the pipe");
  ::close(ends[1]);
  char buffer[64] = {};
  const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
  ::close(ends[0]);
  EXPECT_TRUE(written);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "through the pipe");
  EXPECT_EQ(LinkType(toPipe), S_IFLNK);
}

TEST_F(OutputFilePosixTest, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
  std::ofstream(In("target.csv")) << "old";
  const std::string link = In("link.csv");
  ASSERT_EQ(::symlink("target.csv", link.c_str()), 0);
  ASSERT_TRUE(WriteWhole(link, "new"));
  EXPECT_EQ(LinkType(link), S_IFLNK);
  EXPECT_EQ(ReadWhole(In("target.csv")), "new");

  // A link to a file that does not exist yet creates that file, as a shell's `>` does.
  const std::string dangling = In("dangling.csv");
  ASSERT_EQ(::symlink("made.csv", dangling.c_str()), 0);
  ASSERT_TRUE(WriteWhole(dangling, "made"));
  EXPECT_EQ(LinkType(dangling), S_IFLNK);
  EXPECT_EQ(ReadWhole(In("made.csv")), "made");
}

TEST_F(OutputFilePosixTest, KeepsThePermissionsOfTheFileItReplaces) {
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
    const std::string path = In("private.csv");
    std::ofstream(path) << "old";
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(WriteWhole(path, "new"));
    EXPECT_EQ(Permissions(path), mode);
    EXPECT_EQ(ReadWhole(path), "new");
  }
  const mode_t previous = ::umask(027);
  const bool created = WriteWhole(In("fresh.csv"), "new");
  ::umask(previous);
  ASSERT_TRUE(created);
  EXPECT_EQ(Permissions(In("fresh.csv")), 0640u);
}

TEST_F(OutputFilePosixTest, ReplacesAReadOnlyFileOnlyWhenTold) {
  const std::string path = In("kept.csv");
  std::ofstream(path) << "old";
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  OutputFile file;
  EXPECT_FALSE(file.Create(path));
  EXPECT_TRUE(file.RefusedReadOnly());
  EXPECT_EQ(file.Error(), path + ": the file is read-only");
  EXPECT_EQ(ReadWhole(path), "old");
  EXPECT_EQ(Entries(folder_.directory()), 1u);

  ASSERT_TRUE(WriteWhole(path, "new", ReadOnlyTarget::kReplace));
  EXPECT_EQ(ReadWhole(path), "new");
  EXPECT_EQ(Permissions(path), 0444u);
}

TEST_F(OutputFilePosixTest, TheLongestNameTheFileSystemTakesStillWorks) {
  std::string name;
  while (name.size() < 250) {
    name += "ε";  // two bytes
  }
  name += ".csv";  // 254 bytes
  ASSERT_TRUE(WriteWhole(In(name), "long"));
  EXPECT_EQ(ReadWhole(In(name)), "long");
}

TEST_F(OutputFilePosixTest, NoNamedTemporaryFileWhereTheSystemOffersANamelessOne) {
  const int probe = ::open(folder_.directory().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) {
    GTEST_SKIP() << "this file system has no nameless files";
  }
  ::close(probe);
  OutputFile file;
  ASSERT_TRUE(file.Create(In("out.csv")));
  ASSERT_TRUE(file.Write("half"));
  // A process killed now leaves nothing behind: there is nothing under any name.
  EXPECT_EQ(Entries(folder_.directory()), 0u);
  EXPECT_EQ(file.TemporaryPath(), "");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadWhole(In("out.csv")), "half");
  EXPECT_EQ(Entries(folder_.directory()), 1u);
}

// In a child process: the limit applies to the whole process and its signal would end it.
TEST_F(OutputFilePosixTest, PastTheFileSizeLimitTheWriteFailsWithTheReasonAndLeavesNothing) {
  const std::string path = In("big.csv");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);  // as a fresh program starts
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile file;
    if (!file.Create(path)) {
      ::_exit(10);
    }
    if (file.Write(std::string(65536, 'x'))) {
      ::_exit(11);
    }
    const bool reason = file.Error() == path + ": File too large";
    file.Discard();
    ::_exit(reason ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Entries(folder_.directory()), 0u);
}

}  // namespace
}  // namespace pelmora
