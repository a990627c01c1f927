/*
 * Reports a path as read-only when it exists, is no directory and has the read-only attribute; a
 * failed lookup gives false.
 */
#include <windows.h>

#include "logmodel/wide_text.h"
#include "session/read_only_file.h"

namespace pelmora {

bool IsReadOnlyFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace pelmora
