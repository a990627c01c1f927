#pragma once

namespace pelmora {

// While it exists, an interrupt (Ctrl+C, SIGINT), a termination request (SIGTERM) or, on POSIX, a
// hang-up (SIGHUP) no longer ends the process at once but is noted here, so that a long write can
// stop and clean up after itself. The previous handlers come back when it goes. One source file
// per platform.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  bool Raised() const;
};

}  // namespace pelmora
