/*
 * On POSIX, log text is read as UTF-8, with invalid sequences replaced.
 */
#include "logmodel/utf8_text.h"

#include "logmodel/utf8_codec.h"

namespace pelmora {

void AppendUtf8(std::string& out, std::string_view logText) {
  AppendValidUtf8(out, logText);
}

}  // namespace pelmora
