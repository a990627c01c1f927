/*
 * On Windows, picks UTF-8 for a UTF-8-looking sample, otherwise the ANSI code page's encoding or
 * the default.
 */
#include <windows.h>

#include "logmodel/automatic_encoding.h"

namespace pelmora {

TextEncoding AutomaticEncodingForSample(bool sampleLooksUtf8) {
  if (sampleLooksUtf8) {
    return TextEncoding::Utf8();
  }
  return TextEncoding::ForCodePage(GetACP()).value_or(TextEncoding());
}

}  // namespace pelmora
