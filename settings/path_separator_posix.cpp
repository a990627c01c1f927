#include "settings/path_separator.h"

namespace pelmora {

// UTF-8 and the other encodings in use here never place the byte '/' inside a character.
std::size_t FindLastPathSeparator(std::string_view path) {
  return path.rfind('/');
}

}  // namespace pelmora
