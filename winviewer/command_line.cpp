/*
 * Finds the tail after the program name in a raw command line, and reads that tail either as the
 * register switch or as a path without quotes.
 */
#include "winviewer/command_line.h"

#include <algorithm>

namespace pelmora::win {

std::string CommandLineTail(const char* commandLine) {
  if (commandLine == nullptr) {
    return {};
  }
  // Read as unsigned so that bytes above 127 count as part of the name, not as blanks.
  const auto* p = reinterpret_cast<const unsigned char*>(commandLine);
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') {
      ++p;
    }
    if (*p == '"') {
      ++p;
    }
  } else {
    while (*p > ' ') {
      ++p;
    }
  }
  while (*p != '\0' && *p <= ' ') {
    ++p;
  }
  return reinterpret_cast<const char*>(p);
}

bool IsRegisterOnly(const std::string& tail) {
  return tail == "/r";
}

std::string PathFromCommandLine(std::string tail) {
  std::erase(tail, '"');
  return tail;
}

}  // namespace pelmora::win
