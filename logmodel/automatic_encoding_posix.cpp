#include "logmodel/automatic_encoding.h"

#include "logmodel/locale_encoding.h"

namespace pelmora {

TextEncoding AutomaticEncodingForSample(bool sampleLooksUtf8) {
  // In a UTF-8 locale the locale's reading is UTF-8 already and keeps its search rules. Under any
  // other (the C locale of a service or a script) a log that plainly is UTF-8 is read as such
  // rather than byte by byte.
  if (!LocaleIsUtf8() && sampleLooksUtf8) {
    return TextEncoding::Utf8();
  }
  return TextEncoding();
}

}  // namespace pelmora
