#include <mbstring.h>

#include <string>

#include "settings/path_separator.h"

namespace pelmora {

// A double-byte character of the ANSI code page may carry 92 ('\') as its trail byte; the
// multibyte reverse search steps over such characters.
std::size_t FindLastPathSeparator(std::string_view path) {
  const std::string text(path.substr(0, path.find('\0')));
  const auto* begin = reinterpret_cast<const unsigned char*>(text.c_str());
  const unsigned char* found = _mbsrchr(begin, '\\');
  return found == nullptr ? std::string_view::npos : static_cast<std::size_t>(found - begin);
}

}  // namespace pelmora
