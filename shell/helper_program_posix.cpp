#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "shell/helper_program.h"

extern char** environ;

namespace pelmora {
namespace {

constexpr char kPathWhenUnset[] = "/usr/local/bin:/usr/bin:/bin";
constexpr std::chrono::seconds kLongestRun{20};

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Spawn settings that free the child of whatever signal mask the caller runs with.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Standard input, output and error all on /dev/null.
class QuietStreams {
 public:
  QuietStreams() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
  }
  ~QuietStreams() { posix_spawn_file_actions_destroy(&actions_); }
  QuietStreams(const QuietStreams&) = delete;
  QuietStreams& operator=(const QuietStreams&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Waits for the child, killing it once the limit has passed. The exit status, or nothing when
// it could not be learnt.
std::optional<int> WaitForChild(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      return status;
    }
    if (done < 0 && errno != EINTR) {
      return std::nullopt;  // reaped elsewhere (SIGCHLD ignored): its result is unknown
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return std::nullopt;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(50000));
  }
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) {
    return std::nullopt;
  }
  const char* variable = std::getenv("PATH");
  std::string_view path = variable != nullptr ? variable : kPathWhenUnset;
  while (true) {
    const size_t colon = path.find(':');
    // Only absolute folders: an empty entry or a relative one names the working folder, whose
    // programs are not trusted.
    const std::string_view folder = path.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') {
      const std::string candidate = std::string(folder) + "/" + name;
      if (IsExecutableFile(candidate)) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) {
      return std::nullopt;
    }
    path.remove_prefix(colon + 1);
  }
}

namespace {

// Starts the program with its streams on /dev/null; 0 when it could not be started.
pid_t SpawnQuietly(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  words.push_back(path);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  const SpawnAttributes attributes;
  const QuietStreams streams;
  pid_t child = 0;
  if (posix_spawn(&child, path.c_str(), streams.get(), attributes.get(), argv.data(), environ) !=
      0) {
    return 0;
  }
  return child;
}

}  // namespace

bool RunQuietly(const std::string& path, const std::vector<std::string>& arguments) {
  const pid_t child = SpawnQuietly(path, arguments);
  if (child == 0) {
    return false;
  }
  const auto status = WaitForChild(child);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

HelperRun RunQuietlyFor(const std::string& path, const std::vector<std::string>& arguments,
                        std::chrono::milliseconds patience) {
  HelperRun run;
  const pid_t child = SpawnQuietly(path, arguments);
  if (child == 0) {
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      run.state = WIFEXITED(status) ? HelperRun::State::kExited : HelperRun::State::kKilledBySignal;
      run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
      return run;
    }
    if ((done < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(50000));
  }
  // Still running (or reaped elsewhere): it is someone's program now; only its exit is collected.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  run.state = HelperRun::State::kStillRunning;
  return run;
}

}  // namespace pelmora
