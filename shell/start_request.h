#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

enum class StartAction {
  kOpenWindow,    // run the main window, opening `paths` when there are any
  kRegisterOnly,  // the command line is exactly "/r": register the file type, show no window
  kPrintUsage,    // "--help" or "-h" where no file of that name exists: say how to start it
  kPrintVersion,  // "--version" where no file of that name exists
};

// What --help prints.
std::string StartUsageText();

// What the command line asks of a start.
struct StartRequest {
  StartAction action = StartAction::kOpenWindow;
  // The logs (or folders of logs) to open as one list, each exactly as it is to be opened; one
  // path is a start as it always was.
  std::vector<std::string> paths;
};

// The request of this process's command line.
// POSIX form: the arguments arrive split, the desktop entry hands a path over as one argument,
// and any byte may stand in a file name. Every argument is a path as it is (quotes included),
// an empty one naming nothing; the only other one is "/r" as the sole argument.
// Windows form: the command line is one text (GetCommandLineW as UTF-8, after the program's own
// name), read by StartRequestFromCommandLine; argc and argv are not used.
StartRequest ReadStartRequest(int argc, const char* const* argv);

// The Windows rule for a command-line text: exactly "/r" registers. Split as the Windows
// run-time splits arguments, a text of two or more arguments that each name an existing file
// or folder opens them all. Any other text that is not empty, with every double quote removed,
// is one path: so an unquoted path with blanks, as some launchers pass it, still opens, two
// quoted names of which one is missing make one path, blank included, and `""` is the empty
// path.
StartRequest StartRequestFromCommandLine(std::string_view commandLine);

// The arguments of a Windows command-line text (without the program's name) by the run-time's
// rules: blanks and tabs part them outside double quotes; 2n backslashes before a quote are n
// and the quote opens or closes a quoted part, 2n+1 are n and a literal quote; other
// backslashes are themselves; a quote tripled where quotes run together is a literal one.
std::vector<std::string> SplitCommandLineArguments(std::string_view commandLine);

// A raw Windows command line without the program's name (quoted, or up to the first blank) and
// the characters of code 32 or less that follow it, as the framework hands it to the program.
std::string_view CommandLineAfterProgramName(std::string_view raw);

}  // namespace pelmora
