#include "cli/argument_text.h"

namespace pelmora {

// ProgramArguments made every argument UTF-8 from the wide command line.
std::optional<std::string> Utf8FromArgumentText(std::string_view text) {
  return std::string(text);
}

}  // namespace pelmora
