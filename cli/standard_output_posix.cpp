#include "cli/standard_output.h"

#include <cerrno>
#include <csignal>

namespace pelmora {

void PrepareStandardOutput() {
  // The writer sees EPIPE and ends quietly; see RunCommand.
  std::signal(SIGPIPE, SIG_IGN);
}

bool ReaderWentAway(int writeError) {
  return writeError == EPIPE;
}

}  // namespace pelmora
