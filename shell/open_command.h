#pragma once

#include <optional>
#include <string>

namespace pelmora {

// The shell's open command for a program: the program path and the file placeholder %1, each in
// double quotes. The program path is quoted too: unquoted, a path with blanks such as
// C:\Program Files\View\pv.exe would let Windows try C:\Program.exe first.
std::string OpenCommandFor(const std::string& executable);

// The program that an open command of the form `exe "%1"` or `"exe" "%1"` starts, or nothing for
// any other form (a command that does not end in the quoted placeholder, or has no program).
std::optional<std::string> ExecutableOfOpenCommand(const std::string& command);

// The default-icon source of a program: its path, a comma and the index of its first icon.
std::string IconSourceFor(const std::string& executable);

}  // namespace pelmora
