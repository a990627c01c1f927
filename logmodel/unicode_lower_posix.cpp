#include "logmodel/unicode_lower.h"

#include <locale.h>
#include <wctype.h>

namespace pelmora {

namespace {

// The C.UTF-8 locale's case mapping is Unicode's simple one and does not depend on the language
// the user runs in; without it (a system that lacks the locale) only ASCII is lowered.
locale_t NeutralLocale() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return made != nullptr ? made : newlocale(LC_CTYPE_MASK, "C.utf8", nullptr);
  }();
  return locale;
}

}  // namespace

void LowerCodePoints(char32_t* codePoints, std::size_t count) {
  const locale_t locale = NeutralLocale();
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = codePoints[i];
    if (locale != nullptr) {
      codePoints[i] = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    } else if (c >= 'A' && c <= 'Z') {
      codePoints[i] = c + 32;
    }
  }
}

}  // namespace pelmora
