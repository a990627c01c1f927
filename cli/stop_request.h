#pragma once

namespace pelmora {

// Lets a long-running command (pmlog follow) end cleanly on Ctrl+C or a termination request:
// the signal only sets a flag, the command sees it, flushes what it has and exits 0. On POSIX
// the signals also cut short a wait in progress. One source file per platform.
void InstallStopRequestHandlers();
bool StopRequested();

}  // namespace pelmora
