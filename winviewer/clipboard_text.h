#pragma once

#include <string_view>

#include "session/window_texts.h"

namespace pelmora::win {

// Puts `text` on the clipboard as CF_TEXT (8-bit, NUL-terminated). The clipboard is opened with
// no owner window and always closed again. With kNoMemory the clipboard is left empty.
[[nodiscard]] ClipboardFailure PlaceTextOnClipboard(std::string_view text);

}  // namespace pelmora::win
