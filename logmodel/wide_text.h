#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Inside the program every file name and every text for or from the user is UTF-8, on Windows
// too; the wide (UTF-16) form exists only at the Win32 calls. These two are the only crossing.
// A byte sequence that is not valid UTF-8 becomes U+FFFD, and an unpaired surrogate in the wide
// text becomes U+FFFD as well: neither direction fails. Windows only (wide_text_win32.cpp).
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace pelmora
