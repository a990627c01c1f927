#pragma once

#include <string_view>

namespace pelmora::win {

enum class ClipboardResult { kPlaced, kCannotOpen, kCannotEmpty, kNoMemory };

// Puts `text` on the clipboard as CF_TEXT (8-bit, NUL-terminated). The clipboard is opened with
// no owner window and always closed again. With kNoMemory the clipboard is left empty.
[[nodiscard]] ClipboardResult PlaceTextOnClipboard(std::string_view text);

// The message a failed placement is reported with; empty for kPlaced.
const char* ClipboardFailureMessage(ClipboardResult result);

}  // namespace pelmora::win
