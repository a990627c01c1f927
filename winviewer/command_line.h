#pragma once

#include <string>

namespace pelmora::win {

// The text after the program's own name in a Windows command line, as the run-time hands it to
// an application: the name is skipped (up to its closing quote when it starts with one, up to the
// first blank or tab otherwise), then every character of code 32 or less; the end is kept as it
// is. Not split into arguments.
std::string CommandLineTail(const char* commandLine);

// Only exactly "/r" registers the file type and ends; anything else, blanks included, is a path.
bool IsRegisterOnly(const std::string& tail);

// The tail as a path to open: every double-quote character removed.
std::string PathFromCommandLine(std::string tail);

}  // namespace pelmora::win
