#include "cli/standard_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace pelmora {

void PrepareStandardOutput() {
  // The writer sees EPIPE and ends quietly; see RunCommand.
  std::signal(SIGPIPE, SIG_IGN);
  // Past a file size limit (ulimit -f) a write fails with EFBIG, which is reported, instead of
  // ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool ReaderWentAway(int writeError) {
  return writeError == EPIPE;
}

bool OutputReaderGone() {
  // The writing end of a pipe without a reader polls as an error; files and terminals never do.
  pollfd output{STDOUT_FILENO, 0, 0};
  return ::poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace pelmora
