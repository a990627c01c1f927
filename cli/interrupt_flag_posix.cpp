#include "cli/interrupt_flag.h"

#include <csignal>
#include <iterator>

namespace pelmora {

namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void NoteInterrupt(int) {
  raised = 1;
}

// A hang-up (the terminal closed, the session ended) ends a long write as Ctrl+C does, so that
// its temporary file is removed. A signal the process was started with ignored (nohup, a
// background job of a script) stays ignored.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)];

}  // namespace

InterruptFlag::InterruptFlag() {
  raised = 0;
  struct sigaction note {};
  note.sa_handler = NoteInterrupt;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    installed[i] = false;
    if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN) {
      continue;
    }
    installed[i] = ::sigaction(kSignals[i], &note, nullptr) == 0;
  }
}

InterruptFlag::~InterruptFlag() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (installed[i]) {
      ::sigaction(kSignals[i], &previous[i], nullptr);
    }
  }
}

bool InterruptFlag::Raised() const {
  return raised != 0;
}

}  // namespace pelmora
