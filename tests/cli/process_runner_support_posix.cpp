/*
 * Runs a program through posix_spawn and gathers its exit status, stdout and stderr. RunProcess
 * wires two close-on-exec Pipe objects, or an output file, onto the child's descriptors, builds
 * argv and a merged environment, spawns, and closes its own writing ends. Drain then reads both
 * pipes to end of file, and only after that is the child reaped.
 */
#include "cli/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace pelmora::test {
namespace {

// Both ends are close-on-exec, so the child keeps only those that are dup2'd onto its standard
// descriptors.
class Pipe {
 public:
  Pipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) {
      throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    }
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  void CloseRead() { CloseFd(fds_[0]); }
  void CloseWrite() { CloseFd(fds_[1]); }

 private:
  // Resetting to -1 makes a later close, as in the destructor, do nothing.
  static void CloseFd(int& fd) {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }
  int fds_[2] = {-1, -1};
};

// Drops each environ entry whose name, the text before the first '=', an override shares, then
// appends the overrides. For example, PATH=/bin and TZ=Europe/Paris with the override TZ=UTC give
// PATH=/bin, TZ=UTC. Names compare with letter case.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool overridden = false;
    for (const std::string& o : overrides) {
      overridden = overridden || std::string_view(o).substr(0, o.find('=')) == name;
    }
    if (!overridden) {
      merged.emplace_back(text);
    }
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers point into `strings`, which must outlive them unchanged; the final null ends argv
// or envp.
std::vector<char*> CPointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes until the program closes them, so that neither can fill up and stall it.
void Drain(Pipe& out, bool readOut, Pipe& err, ProcessResult& result) {
  // poll skips a slot whose fd is negative, which leaves an unread stdout out.
  pollfd fds[2] = {{readOut ? out.ReadEnd() : -1, POLLIN, 0}, {err.ReadEnd(), POLLIN, 0}};
  std::string* targets[2] = {&result.out, &result.err};
  int open = readOut ? 2 : 1;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      // End of file, or a failure other than an interruption, retires the stream; an interrupted
      // read is tried again.
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
  Pipe out;
  Pipe err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (options.outputPath.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out.WriteEnd(), STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_adddup2(&actions, err.WriteEnd(), STDERR_FILENO);

  std::vector<std::string> argvStrings = {program};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = CPointers(argvStrings);
  std::vector<std::string> envStrings = MergedEnvironment(options.environment);
  std::vector<char*> envp = CPointers(envStrings);

  if (options.closeOutputEarly) {
    out.CloseRead();  // the pipes are close-on-exec, so the program holds no reading end either
  }
  // Whatever this process does with SIGPIPE, the program starts with the default action, as it
  // would from a shell.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int spawnError =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawnError != 0) {
    throw std::runtime_error("posix_spawn " + program + ": " + std::strerror(spawnError));
  }
  // While the parent holds the writing ends the pipes never reach end of file, so Drain would
  // never return.
  out.CloseWrite();
  err.CloseWrite();

  ProcessResult result;
  Drain(out, !options.closeOutputEarly && options.outputPath.empty(), err, result);
  int status = 0;
  // The child is reaped only after Drain, so it cannot stall on a full pipe; EINTR is retried.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program killed by SIGPIPE after closeOutputEarly, for one, gives 128 + SIGPIPE.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace pelmora::test
