#include "winviewer/clipboard_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "logmodel/wide_text.h"

namespace pelmora::win {

namespace {

// A movable block holding `size` bytes copied from `data` and then `terminator` zero bytes;
// null when memory is short.
HGLOBAL BlockOf(const void* data, std::size_t size, std::size_t terminator) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size + terminator);
  if (block == nullptr) {
    return nullptr;
  }
  void* bytes = GlobalLock(block);
  if (bytes == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, data, size);
  std::memset(static_cast<char*>(bytes) + size, 0, terminator);
  GlobalUnlock(block);
  return block;
}

// Hands the block to the clipboard, which owns it from then on; frees it when it was refused.
bool Place(UINT format, HGLOBAL block) {
  if (block == nullptr) {
    return false;
  }
  if (SetClipboardData(format, block) == nullptr) {
    GlobalFree(block);
    return false;
  }
  return true;
}

// The text in the ANSI code page, for programs that read only CF_TEXT; a character the code page
// lacks becomes its best fit or '?'.
std::string AnsiFrom(const std::wstring& wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(std::max(size, 0)), '\0');
  const int written = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                          ansi.data(), size, nullptr, nullptr);
  ansi.resize(static_cast<std::size_t>(std::max(written, 0)));
  return ansi;
}

}  // namespace

ClipboardFailure PlaceTextOnClipboard(std::string_view text) {
  // Converted before the clipboard is opened: it stays open, and other programs wait, no longer
  // than it must.
  const std::wstring wide = WideFromUtf8(text);
  const std::string ansi = AnsiFrom(wide);
  if (!OpenClipboard(nullptr)) {
    return ClipboardFailure::kCannotOpen;
  }
  if (!EmptyClipboard()) {
    CloseClipboard();
    return ClipboardFailure::kCannotEmpty;
  }
  // Both forms or neither: a clipboard holding only the lossy one would pass on '?' for what the
  // user copied.
  ClipboardFailure result = ClipboardFailure::kNoMemory;
  if (Place(CF_UNICODETEXT, BlockOf(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t)))) {
    if (Place(CF_TEXT, BlockOf(ansi.data(), ansi.size(), 1))) {
      result = ClipboardFailure::kNone;
    } else {
      EmptyClipboard();
    }
  }
  CloseClipboard();
  return result;
}

}  // namespace pelmora::win
