#pragma once

#include <string>

namespace pelmora {

// Loading a log reports only success or failure, which is too little to tell a user: this names
// the reason a path cannot be read as a log. Empty when `path` is a regular file that can be
// opened for reading; otherwise the reason as the C library words it ("No such file or
// directory", "Is a directory", ...).
std::string LogFileProblem(const char* path);

}  // namespace pelmora
