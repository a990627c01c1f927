#include <signal.h>

#include "cli/stop_request.h"

namespace pelmora {

namespace {

volatile sig_atomic_t stopRequested = 0;

void OnStopSignal(int /*signal*/) {
  stopRequested = 1;
}

}  // namespace

void InstallStopRequestHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait in progress returns at once with EINTR
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() {
  return stopRequested != 0;
}

}  // namespace pelmora
