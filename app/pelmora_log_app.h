#pragma once

#include <memory>
#include <string>
#include <vector>

class CPelmoraLogDlg;

// Starts and ends the program: registers the log file type, honours "/r", and otherwise runs the
// main window modally until it closes.
class CPelmoraLogApp {
 public:
  CPelmoraLogApp(int& argc, char** argv);

  // The whole start-up sequence; the process's exit code.
  int Run();

  // The main window that opens `paths` as one list (nothing when there are none), with its About
  // command wired to the About box. The command line's rules are ReadStartRequest's.
  static std::unique_ptr<CPelmoraLogDlg> CreateMainWindow(std::vector<std::string> paths);

 private:
  int& argc_;
  char** argv_;
};
