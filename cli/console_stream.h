#pragma once

#include <cstdio>
#include <memory>

namespace pelmora {

// The standard streams whose text is UTF-8: the tool's output and its messages to the user.
enum class StandardStream { kOutput, kError };

// A stream to write one of them through. POSIX form: stdout or stderr itself, as a terminal shows
// UTF-8 as it is. Windows form: the same stream when it is redirected, so a file or pipe receives
// the UTF-8 bytes unchanged; when it is a console, a stream whose text is shown with the console's
// wide output, as a console would show the UTF-8 bytes in its own code page instead.
// Everything written has reached the console when the object is destroyed.
class ConsoleStream {
 public:
  explicit ConsoleStream(StandardStream which);
  ~ConsoleStream();
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  std::FILE* Get() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelmora
