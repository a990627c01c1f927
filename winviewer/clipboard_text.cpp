#include "winviewer/clipboard_text.h"

#include <windows.h>

#include <cstring>

namespace pelmora::win {

ClipboardResult PlaceTextOnClipboard(std::string_view text) {
  if (!OpenClipboard(nullptr)) {
    return ClipboardResult::kCannotOpen;
  }
  if (!EmptyClipboard()) {
    CloseClipboard();
    return ClipboardResult::kCannotEmpty;
  }
  ClipboardResult result = ClipboardResult::kNoMemory;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block != nullptr) {
    void* bytes = GlobalLock(block);
    if (bytes != nullptr) {
      std::memcpy(bytes, text.data(), text.size());
      static_cast<char*>(bytes)[text.size()] = '\0';
      GlobalUnlock(block);
      if (SetClipboardData(CF_TEXT, block) != nullptr) {
        result = ClipboardResult::kPlaced;  // the clipboard owns the block from here on
      }
    }
    if (result != ClipboardResult::kPlaced) {
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return result;
}

const char* ClipboardFailureMessage(ClipboardResult result) {
  switch (result) {
    case ClipboardResult::kPlaced:
      return "";
    case ClipboardResult::kCannotOpen:
      return "Cannot open the Clipboard";
    case ClipboardResult::kCannotEmpty:
      return "Cannot empty the Clipboard";
    case ClipboardResult::kNoMemory:
      return "There is not enough memory to copy the selected rows. Select fewer rows and copy "
             "again.";
  }
  return "";
}

}  // namespace pelmora::win
