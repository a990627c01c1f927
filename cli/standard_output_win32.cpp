#include "cli/standard_output.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace pelmora {

void PrepareStandardOutput() {
  // Text mode would turn every LF of the CR LF line ends into a second CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace pelmora
