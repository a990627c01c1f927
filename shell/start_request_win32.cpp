#include <windows.h>

#include "shell/start_request.h"

namespace pelmora {

StartRequest ReadStartRequest(int /*argc*/, const char* const* /*argv*/) {
  const char* raw = GetCommandLineA();
  return StartRequestFromCommandLine(CommandLineAfterProgramName(raw != nullptr ? raw : ""));
}

}  // namespace pelmora
