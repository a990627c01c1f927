#pragma once

#include <cstdio>
#include <memory>

namespace pelmora {

// The stream for the tool's messages to the user (errors, which name files). Its text is UTF-8.
// POSIX form: stderr. Windows form: stderr too when it is redirected, so a file or pipe receives
// the UTF-8 bytes unchanged; when it is a console, a stream whose text is shown with the
// console's wide output, as a console would show the UTF-8 bytes in its own code page instead.
// Everything written has reached the console when the object is destroyed.
class MessageStream {
 public:
  MessageStream();
  ~MessageStream();
  MessageStream(const MessageStream&) = delete;
  MessageStream& operator=(const MessageStream&) = delete;

  std::FILE* Get() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelmora
