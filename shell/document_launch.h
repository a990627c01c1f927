#pragma once

#include <string>

namespace pelmora {

// What became of handing a document to the desktop.
struct DocumentLaunch {
  bool launched = false;
  std::string reason;  // why not, in words for the user; empty when launched
};

// Opens the local file `path` with the program the desktop associates with its type (the web
// browser for an HTML page), without waiting for that program to end.
// POSIX form: runs xdg-open and reads its exit status (3: no program for the type, 4: the
// program failed); one still running after a few seconds has started a program that stays in
// the foreground, and counts as launched. Windows form: ShellExecuteW's "open" verb and its
// result code.
[[nodiscard]] DocumentLaunch OpenWithDesktop(const std::string& path);

}  // namespace pelmora
