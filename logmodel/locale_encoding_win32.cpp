#include <windows.h>

#include <clocale>

#include "logmodel/locale_encoding.h"

namespace pelmora {

// The code page of the C run-time's current locale; CP_UTF8 only where the run-time offers UTF-8
// locales at all. Any other multibyte code page stays on the exact lower-casing path.
bool LocaleIsUtf8() {
  return ___lc_codepage_func() == CP_UTF8;
}

bool LogTextIsUtf8() {
  return GetACP() == CP_UTF8;
}

}  // namespace pelmora
