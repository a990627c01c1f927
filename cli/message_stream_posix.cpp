#include "cli/message_stream.h"

namespace pelmora {

// A Linux terminal shows UTF-8 as it is.
struct MessageStream::State {};

MessageStream::MessageStream() = default;

MessageStream::~MessageStream() = default;

std::FILE* MessageStream::Get() const {
  return stderr;
}

}  // namespace pelmora
