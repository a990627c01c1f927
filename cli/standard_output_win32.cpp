#include "cli/standard_output.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>

namespace pelmora {

void PrepareStandardOutput() {
  // Text mode would turn every LF of the CR LF line ends into a second CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
}

bool ReaderWentAway(int writeError) {
  // The run-time reports a write into a pipe whose reader has closed (ERROR_NO_DATA) as EINVAL,
  // a broken pipe as EPIPE; stdout gives no other cause of EINVAL once it is open.
  return writeError == EPIPE || writeError == EINVAL;
}

bool OutputReaderGone() {
  return false;  // a write into a pipe without a reader tells, with EINVAL or EPIPE
}

}  // namespace pelmora
