#include <windows.h>
// The run-time's descriptors, after windows.h.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <string>
#include <thread>

#include "cli/console_stream.h"
#include "logmodel/wide_text.h"

namespace pelmora {
namespace {

// The length of the longest prefix of `bytes` that does not end inside a UTF-8 character that
// further bytes may still complete: the rest waits for the next read.
std::size_t CompletePrefix(const std::string& bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // a continuation byte: its lead is further back
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

void ShowOnConsole(HANDLE console, std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  std::size_t shown = 0;
  while (shown < wide.size()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - shown, 8192));
    if (!WriteConsoleW(console, wide.data() + shown, chunk, &written, nullptr) || written == 0) {
      return;
    }
    shown += written;
  }
}

void PassToConsole(int readEnd, HANDLE console) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const int read = _read(readEnd, buffer, sizeof buffer);
    if (read <= 0) {
      break;
    }
    pending.append(buffer, static_cast<std::size_t>(read));
    const std::size_t complete = CompletePrefix(pending);
    ShowOnConsole(console, std::string_view(pending).substr(0, complete));
    pending.erase(0, complete);
  }
  ShowOnConsole(console, pending);  // a cut character shows as U+FFFD
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

struct ConsoleStream::State {
  std::FILE* standard = nullptr;
  std::FILE* writer = nullptr;
  int readEnd = -1;
  std::thread reader;
};

ConsoleStream::ConsoleStream(StandardStream which) : state_(std::make_unique<State>()) {
  const bool output = which == StandardStream::kOutput;
  state_->standard = output ? stdout : stderr;
  const HANDLE console = GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (!IsConsole(console)) {
    return;
  }
  int ends[2] = {-1, -1};
  if (_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) {
    return;
  }
  std::FILE* writer = _fdopen(ends[1], "wb");
  if (writer == nullptr) {
    _close(ends[0]);
    _close(ends[1]);
    return;
  }
  // Unbuffered, as stderr is: a message, or a line that `follow` prints, shows as soon as it is
  // written; the output's writers hand over whole blocks anyway.
  setvbuf(writer, nullptr, _IONBF, 0);
  state_->writer = writer;
  state_->readEnd = ends[0];
  state_->reader = std::thread(PassToConsole, ends[0], console);
}

ConsoleStream::~ConsoleStream() {
  if (state_->writer == nullptr) {
    return;
  }
  std::fclose(state_->writer);  // the reader sees the end of the pipe and shows the rest
  state_->reader.join();
  _close(state_->readEnd);
}

std::FILE* ConsoleStream::Get() const {
  return state_->writer != nullptr ? state_->writer : state_->standard;
}

}  // namespace pelmora
