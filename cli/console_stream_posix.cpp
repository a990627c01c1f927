#include "cli/console_stream.h"

namespace pelmora {

// A terminal here shows UTF-8 as it is.
struct ConsoleStream::State {
  std::FILE* stream = nullptr;
};

ConsoleStream::ConsoleStream(StandardStream which) : state_(std::make_unique<State>()) {
  state_->stream = which == StandardStream::kOutput ? stdout : stderr;
}

ConsoleStream::~ConsoleStream() = default;

std::FILE* ConsoleStream::Get() const {
  return state_->stream;
}

}  // namespace pelmora
