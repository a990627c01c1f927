#pragma once

#include <string_view>

#include "session/window_texts.h"

namespace pelmora::win {

// Puts UTF-8 `text` on the clipboard as CF_UNICODETEXT and, for programs that read only 8-bit
// text, as CF_TEXT in the ANSI code page. The clipboard is opened with no owner window and always
// closed again. With kNoMemory the clipboard is left empty.
[[nodiscard]] ClipboardFailure PlaceTextOnClipboard(std::string_view text);

}  // namespace pelmora::win
