#include "winviewer/open_file_names.h"

#include <string_view>

#include "logmodel/wide_text.h"

namespace pelmora::win {

std::vector<std::string> PathsFromOpenFileNames(const wchar_t* buffer, std::size_t capacity) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; buffer != nullptr && i < capacity; ++i) {
    if (buffer[i] != L'\0') {
      continue;
    }
    if (i == start) {
      break;  // the second NUL ends the list
    }
    parts.emplace_back(buffer + start, i - start);
    start = i + 1;
  }
  // A part cut off by the end of the buffer was never terminated: it is not a whole name.
  std::vector<std::string> paths;
  if (parts.size() == 1) {
    paths.push_back(Utf8FromWide(std::wstring(parts.front())));
    return paths;
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::wstring path(parts.front());
    // A drive's root ("C:\") ends with its separator already.
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
      path += L'\\';
    }
    path += parts[i];
    paths.push_back(Utf8FromWide(path));
  }
  return paths;
}

}  // namespace pelmora::win
