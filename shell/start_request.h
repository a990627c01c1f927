#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

enum class StartAction {
  kOpenWindow,    // run the main window, opening `path` when there is one
  kRegisterOnly,  // the command line is exactly "/r": register the file type, show no window
  kPrintUsage,    // "--help" or "-h" where no file of that name exists: say how to start it
  kPrintVersion,  // "--version" where no file of that name exists
};

// What --help prints.
std::string StartUsageText();

// What the command line asks of a start.
struct StartRequest {
  StartAction action = StartAction::kOpenWindow;
  std::optional<std::string> path;   // the log file to open, exactly as it is to be opened
  std::vector<std::string> ignored;  // further arguments, which open nothing
};

// The request of this process's command line.
// POSIX form: the arguments arrive split, the desktop entry hands a path over as one argument,
// and any byte may stand in a file name. The first argument is the path as it is (quotes
// included); the only other one is "/r" as the sole argument; the rest are ignored.
// Windows form: the command line is one text (GetCommandLineW as UTF-8, after the program's own name), read
// by StartRequestFromCommandLine; argc and argv are not used.
StartRequest ReadStartRequest(int argc, const char* const* argv);

// The Windows rule for a command-line text: exactly "/r" registers; any other text that is not
// empty, with every double quote removed, is one path (so two quoted paths make one path, blank
// included, and `""` is the empty path).
StartRequest StartRequestFromCommandLine(std::string_view commandLine);

// A raw Windows command line without the program's name (quoted, or up to the first blank) and
// the characters of code 32 or less that follow it, as the framework hands it to the program.
std::string_view CommandLineAfterProgramName(std::string_view raw);

// The line for standard error when arguments were ignored; empty when none were.
std::string IgnoredArgumentsNotice(const StartRequest& request);

}  // namespace pelmora
