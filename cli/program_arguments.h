#pragma once

#include <string>
#include <vector>

namespace pelmora {

// The program's arguments as UTF-8, the program's own name first, for the command-line parser.
// POSIX form: argv as it is (a Linux argument is bytes, and UTF-8 in a UTF-8 locale). Windows
// form: the wide command line split by the system's rules, each argument converted from UTF-16,
// since the narrow argv has already lost every character outside the ANSI code page.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

}  // namespace pelmora
