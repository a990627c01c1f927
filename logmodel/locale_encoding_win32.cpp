#include "logmodel/locale_encoding.h"

namespace pelmora {

// The Windows C run-time offers no portable query for its code page here; answering false only
// keeps multibyte code pages on the exact (slower) lower-casing path.
bool LocaleIsUtf8() {
  return false;
}

}  // namespace pelmora
