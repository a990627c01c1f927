#include <windows.h>

#include "logmodel/wide_text.h"
#include "shell/start_request.h"

namespace pelmora {

StartRequest ReadStartRequest(int /*argc*/, const char* const* /*argv*/) {
  // The wide command line, as UTF-8: the narrow one has lost every character outside the ANSI
  // code page. UTF-8 never places a quote or a blank inside a character, so the parsing rules
  // stay byte for byte.
  const wchar_t* raw = GetCommandLineW();
  const std::string line = Utf8FromWide(raw != nullptr ? raw : L"");
  return StartRequestFromCommandLine(CommandLineAfterProgramName(line));
}

}  // namespace pelmora
