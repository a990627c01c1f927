// Looks at the Windows program from outside, for the scripts that run it under Wine:
//
//   pelmora-wine-probe wait TITLE SECONDS   waits until a visible top-level window has that title
//   pelmora-wine-probe gone TITLE SECONDS   waits until no window has that title
//   pelmora-wine-probe close TITLE          asks that window to close (WM_CLOSE)
//   pelmora-wine-probe clipboard OUT        writes the clipboard's CF_TEXT bytes (without the NUL)
//   pelmora-wine-probe unicode-clipboard OUT writes the clipboard's CF_UNICODETEXT as UTF-8
//   pelmora-wine-probe selected TITLE       prints the list's selected rows and its top row
//   pelmora-wine-probe grab TITLE OUT.bmp   keeps a picture of the window as a 24-bit bitmap
//
// Titles are UTF-8 (taken from the wide command line), so a log named outside the ANSI code page
// is found by its title. Exit status 0 on success, 1 when the window or the data is not there, 2
// for wrong arguments.
#include <windows.h>

#include <commctrl.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "logmodel/wide_text.h"

namespace {

HWND FindTitled(const char* title) {
  return FindWindowW(nullptr, pelmora::WideFromUtf8(title).c_str());
}

HWND FindVisible(const char* title) {
  HWND window = FindTitled(title);
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

int WaitFor(const char* title, double seconds, bool present) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  while (((FindTitled(title) != nullptr) != present) ||
         (present && FindVisible(title) == nullptr)) {
    if (GetTickCount64() > deadline) {
      std::fprintf(stderr, "window \"%s\" %s\n", title, present ? "never appeared" : "stayed");
      return 1;
    }
    Sleep(50);
  }
  return 0;
}

// The clipboard's text in `format` (CF_TEXT or CF_UNICODETEXT) as bytes: UTF-8 for the latter.
int SaveClipboard(const char* out, UINT format) {
  std::string text;
  bool found = false;
  for (int attempt = 0; attempt < 50 && !found; ++attempt) {
    if (OpenClipboard(nullptr)) {
      if (HANDLE data = GetClipboardData(format); data != nullptr) {
        if (const void* locked = GlobalLock(data); locked != nullptr) {
          if (format == CF_UNICODETEXT) {
            const auto* wide = static_cast<const wchar_t*>(locked);
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            if (size > 0) {
              text.resize(static_cast<std::size_t>(size));
              WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
              text.pop_back();  // the NUL
            }
          } else {
            text = static_cast<const char*>(locked);
          }
          found = true;
          GlobalUnlock(data);
        }
      }
      CloseClipboard();
    }
    if (!found) {
      Sleep(100);
    }
  }
  if (!found) {
    std::fprintf(stderr, "no text on the clipboard\n");
    return 1;
  }
  FILE* file = std::fopen(out, "wb");
  if (file == nullptr) {
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return 0;
}

int PrintSelected(const char* title) {
  const HWND window = FindVisible(title);
  const HWND list = window != nullptr ? GetDlgItem(window, 1000) : nullptr;
  if (list == nullptr) {
    return 1;
  }
  std::printf("top %lld\n", static_cast<long long>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)));
  for (LRESULT row = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
       row >= 0;
       row = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) {
    std::printf("%lld\n", static_cast<long long>(row));
  }
  return 0;
}

// The list's row count, asked with a time limit: a window that does not answer within 20 s
// (hung, or held by a debugger after a crash) is a failure, not a wait without end.
int PrintRows(const char* title) {
  const HWND window = FindVisible(title);
  const HWND list = window != nullptr ? GetDlgItem(window, 1000) : nullptr;
  DWORD_PTR rows = 0;
  if (list == nullptr ||
      SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 20000, &rows) == 0) {
    return 1;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(rows));
  return 0;
}

int Grab(const char* title, const char* out) {
  const HWND window = FindVisible(title);
  if (window == nullptr) {
    return 1;
  }
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the file stores it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  GdiFlush();
  const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
  const DWORD imageSize = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + imageSize;
  FILE* file = std::fopen(out, "wb");
  if (file != nullptr) {
    std::fwrite(&header, sizeof(header), 1, file);
    std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, file);
    std::fwrite(bits, 1, imageSize, file);
    std::fclose(file);
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return file != nullptr ? 0 : 1;
}

}  // namespace

// The arguments as UTF-8, from the wide command line: the narrow argv has lost every character
// outside the ANSI code page.
std::vector<std::string> Utf8Arguments() {
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; list != nullptr && i < count; ++i) {
    arguments.push_back(pelmora::Utf8FromWide(list[i]));
  }
  LocalFree(list);
  return arguments;
}

int main() {
  const std::vector<std::string> arguments = Utf8Arguments();
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  const int argc = static_cast<int>(pointers.size());
  const char* const* argv = pointers.data();
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "wait" && argc == 4) {
    return WaitFor(argv[2], std::atof(argv[3]), true);
  }
  if (command == "gone" && argc == 4) {
    return WaitFor(argv[2], std::atof(argv[3]), false);
  }
  if (command == "close" && argc == 3) {
    const HWND window = FindTitled(argv[2]);
    return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == "clipboard" && argc == 3) {
    return SaveClipboard(argv[2], CF_TEXT);
  }
  if (command == "unicode-clipboard" && argc == 3) {
    return SaveClipboard(argv[2], CF_UNICODETEXT);
  }
  if (command == "selected" && argc == 3) {
    return PrintSelected(argv[2]);
  }
  if (command == "rows" && argc == 3) {
    return PrintRows(argv[2]);
  }
  if (command == "grab" && argc == 4) {
    return Grab(argv[2], argv[3]);
  }
  std::fprintf(stderr,
               "usage: pelmora-wine-probe "
               "wait|gone|close|clipboard|unicode-clipboard|selected|rows|grab ...\n");
  return 2;
}
