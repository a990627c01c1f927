#include <windows.h>

#include <algorithm>
#include <climits>

#include "logmodel/wide_text.h"

namespace pelmora {

// Without MB_ERR_INVALID_CHARS and WC_ERR_INVALID_CHARS both conversions replace what they cannot
// read with U+FFFD instead of failing. A text longer than an int can count is cut at INT_MAX
// bytes: no file name or window text comes near that.

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int bytes = static_cast<int>(std::min<std::size_t>(utf8.size(), INT_MAX));
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
  if (needed <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  const int written = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), needed);
  wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int units = static_cast<int>(std::min<std::size_t>(wide.size(), INT_MAX));
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  const int written =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), needed, nullptr, nullptr);
  utf8.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return utf8;
}

}  // namespace pelmora
