#pragma once

#include <windows.h>

#include <string>

namespace pelmora::win {

// Starts and ends the Windows program: prepares the common controls, registers the log file type
// on every start, honours "/r", and otherwise runs the main window until it closes.
class CPelmoraLogApp {
 public:
  explicit CPelmoraLogApp(HINSTANCE instance) : instance_(instance) {}

  // The whole start-up sequence for the process's command line, given as UTF-8; the process's
  // exit code.
  int Run(const char* commandLine);

  // What the start-up needs before any window of the program exists: the common controls, the
  // user's locale for the C run-time, the record list's window class. False when the window
  // classes cannot be registered.
  static bool PrepareWindows(HINSTANCE instance);

 private:
  HINSTANCE instance_;
};

}  // namespace pelmora::win
