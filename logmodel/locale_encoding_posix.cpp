/*
 * POSIX locale checks: the codeset name is compared against two spellings, and log text is always
 * UTF-8.
 */
#include "logmodel/locale_encoding.h"

#include <langinfo.h>

#include <cstring>

namespace pelmora {

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool LogTextIsUtf8() {
  return true;
}

}  // namespace pelmora
