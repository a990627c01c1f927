#include "winviewer/clipboard_text.h"

#include <windows.h>

#include <cstring>

namespace pelmora::win {

ClipboardFailure PlaceTextOnClipboard(std::string_view text) {
  if (!OpenClipboard(nullptr)) {
    return ClipboardFailure::kCannotOpen;
  }
  if (!EmptyClipboard()) {
    CloseClipboard();
    return ClipboardFailure::kCannotEmpty;
  }
  ClipboardFailure result = ClipboardFailure::kNoMemory;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block != nullptr) {
    void* bytes = GlobalLock(block);
    if (bytes != nullptr) {
      std::memcpy(bytes, text.data(), text.size());
      static_cast<char*>(bytes)[text.size()] = '\0';
      GlobalUnlock(block);
      if (SetClipboardData(CF_TEXT, block) != nullptr) {
        result = ClipboardFailure::kNone;  // the clipboard owns the block from here on
      }
    }
    if (result != ClipboardFailure::kNone) {
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return result;
}

}  // namespace pelmora::win
