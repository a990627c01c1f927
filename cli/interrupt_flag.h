#pragma once

namespace pelmora {

// While it exists, an interrupt (Ctrl+C, SIGINT) or a termination request (SIGTERM) no longer ends
// the process at once but is noted here, so that a long write can stop and clean up after itself.
// The previous handlers come back when it goes.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  bool Raised() const;
};

}  // namespace pelmora
