#include <sys/stat.h>

#include "shell/start_request.h"

namespace pelmora {

StartRequest ReadStartRequest(int argc, const char* const* argv) {
  StartRequest request;
  if (argc < 2) {
    return request;
  }
  const std::string first = argv[1];
  if (argc == 2 && first == "/r") {
    request.action = StartAction::kRegisterOnly;
    return request;
  }
  // A file may be called "--help"; only where none is does the word ask for help.
  struct stat status {};
  if (argc == 2 && stat(first.c_str(), &status) != 0) {
    if (first == "--help" || first == "-h") {
      request.action = StartAction::kPrintUsage;
      return request;
    }
    if (first == "--version") {
      request.action = StartAction::kPrintVersion;
      return request;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // An empty argument names no file.
    if (argv[i][0] != '\0') {
      request.paths.emplace_back(argv[i]);
    }
  }
  return request;
}

}  // namespace pelmora
