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
  // An empty argument names no file.
  if (!first.empty()) {
    request.path = first;
  }
  for (int i = 2; i < argc; ++i) {
    request.ignored.emplace_back(argv[i]);
  }
  return request;
}

}  // namespace pelmora
