/*
 * Rebuilds the arguments from the wide command line instead of argv and converts each one to
 * UTF-8; LocalMemoryFree releases the array the system allocated when the function returns.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "cli/program_arguments.h"
#include "logmodel/wide_text.h"

namespace pelmora {
namespace {

struct LocalMemoryFree {
  void operator()(wchar_t** list) const { LocalFree(list); }
};

}  // namespace

std::vector<std::string> ProgramArguments(int /*argc*/, const char* const* /*argv*/) {
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalMemoryFree> list(
      CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  // A failed split yields no arguments, not even the program's name.
  if (list == nullptr) {
    return arguments;
  }
  for (int index = 0; index < count; ++index) {
    arguments.push_back(Utf8FromWide(list.get()[index]));
  }
  return arguments;
}

}  // namespace pelmora
