#include "logmodel/utf8_path.h"

namespace pelmora {

// A Linux path is bytes; UTF-8 names pass as they are, and so does any other byte sequence.

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(utf8);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return path.native();
}

}  // namespace pelmora
