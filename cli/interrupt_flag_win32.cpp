/*
 * While an InterruptFlag exists, SIGINT and SIGTERM only set a shared flag that Raised reads, and
 * the handlers they replaced are kept for the destructor to restore.
 */
#include "cli/interrupt_flag.h"

#include <csignal>

namespace pelmora {

namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void NoteInterrupt(int) {
  raised = 1;
}

using Handler = void (*)(int);
Handler previousInt = SIG_DFL;
Handler previousTerm = SIG_DFL;

}  // namespace

InterruptFlag::InterruptFlag() {
  raised = 0;
  previousInt = std::signal(SIGINT, NoteInterrupt);
  previousTerm = std::signal(SIGTERM, NoteInterrupt);
}

InterruptFlag::~InterruptFlag() {
  // SIG_ERR means installing failed, and it cannot be reinstalled, so the default handler takes
  // its place.
  std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
  std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
}

bool InterruptFlag::Raised() const {
  return raised != 0;
}

}  // namespace pelmora
