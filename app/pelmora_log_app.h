#pragma once

#include <memory>
#include <string>

class CPelmoraLogDlg;

// Starts and ends the program: registers the log file type, honours "/r", and otherwise runs the
// main window modally until it closes.
class CPelmoraLogApp {
 public:
  CPelmoraLogApp(int& argc, char** argv);

  // The whole start-up sequence; the process's exit code.
  int Run();

  // The program's arguments joined by single blanks, as one command-line text.
  static std::string CommandLine(int argc, const char* const* argv);
  // Only exactly "/r" registers and ends; anything else, blanks included, is a path.
  static bool IsRegisterOnly(const std::string& commandLine);
  // The main window for `commandLine`, with its About command wired to the About box.
  static std::unique_ptr<CPelmoraLogDlg> CreateMainWindow(std::string commandLine);

 private:
  int& argc_;
  char** argv_;
};
