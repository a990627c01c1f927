#include "cli/standard_output.h"

#include <csignal>

namespace pelmora {

void PrepareStandardOutput() {
  // The writer sees EPIPE and ends quietly; see RunCommand.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace pelmora
