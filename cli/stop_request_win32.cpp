#include <windows.h>

#include <atomic>

#include "cli/stop_request.h"

namespace pelmora {

namespace {

// The console calls the handler on a thread of its own; the follower sees the flag when its
// wait for a change ends (at most a second later).
std::atomic<bool> stopRequested{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stopRequested = true;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallStopRequestHandlers() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopRequested() {
  return stopRequested;
}

}  // namespace pelmora
