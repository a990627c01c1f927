#include "logmodel/utf8_path.h"
#include "logmodel/wide_text.h"

namespace pelmora {

// Through our own conversion rather than the library's char8_t one, which throws on invalid
// UTF-8: a name that cannot be read becomes one with U+FFFD in it, which then names no file.

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(WideFromUtf8(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return Utf8FromWide(path.native());
}

}  // namespace pelmora
