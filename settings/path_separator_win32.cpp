#include "settings/path_separator.h"

namespace pelmora {

// Paths are UTF-8 inside the program, on Windows too, and UTF-8 never places the byte '\' inside a
// character: the last such byte is the last separator, whatever the ANSI code page. As a C string
// the path ends at its first NUL.
std::size_t FindLastPathSeparator(std::string_view path) {
  return path.substr(0, path.find('\0')).rfind('\\');
}

}  // namespace pelmora
