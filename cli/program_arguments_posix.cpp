/*
 * Copies argv into strings, stopping at argc or at the first null entry; a null argv gives none.
 */
#include "cli/program_arguments.h"

namespace pelmora {

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int index = 0; index < argc && argv != nullptr && argv[index] != nullptr; ++index) {
    arguments.emplace_back(argv[index]);
  }
  return arguments;
}

}  // namespace pelmora
