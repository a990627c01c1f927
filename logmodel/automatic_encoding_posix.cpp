#include "logmodel/automatic_encoding.h"

namespace pelmora {

TextEncoding AutomaticEncoding(const LogRecord*, uint32_t) {
  return TextEncoding();
}

}  // namespace pelmora
