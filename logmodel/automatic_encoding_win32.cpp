#include <windows.h>

#include "logmodel/automatic_encoding.h"

namespace pelmora {

TextEncoding AutomaticEncoding(const LogRecord* records, uint32_t count) {
  if (SampleLooksUtf8(records, count)) {
    return TextEncoding::Utf8();
  }
  return TextEncoding::ForCodePage(GetACP()).value_or(TextEncoding());
}

}  // namespace pelmora
