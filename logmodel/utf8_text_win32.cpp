/*
 * Converts log text from the ANSI code page to UTF-16, then to UTF-8, and appends the result to
 * out.
 */
#include <windows.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "logmodel/utf8_text.h"

namespace pelmora {

void AppendUtf8(std::string& out, std::string_view logText) {
  if (logText.empty()) {
    return;
  }
  // A record's text fields are at most 256 bytes, so the sizes always fit an int.
  const int length = static_cast<int>(std::min<std::size_t>(logText.size(), INT_MAX / 4));
  std::vector<wchar_t> wide(static_cast<std::size_t>(length));
  const int wideLength =
      MultiByteToWideChar(CP_ACP, 0, logText.data(), length, wide.data(), length);
  // A failed conversion appends nothing.
  if (wideLength <= 0) {
    return;
  }
  // This first call only measures the UTF-8 length, so out can be resized once and then written in
  // place.
  const int utf8Length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) {
    return;
  }
  const std::size_t before = out.size();
  out.resize(before + static_cast<std::size_t>(utf8Length));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, out.data() + before, utf8Length, nullptr,
                      nullptr);
}

}  // namespace pelmora
