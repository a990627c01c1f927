#pragma once

#include <string_view>

namespace pelmora {

// The --encoding a command reads a log in when none is given. Linux: none, the locale's reading,
// so that every output stays what scripts know. Windows: "auto", the rule the window follows too,
// as the arguments arrive in Unicode and the ANSI code page's reading could not match them
// against a UTF-8 log. One source file per platform.
std::string_view EncodingWithoutOption();

}  // namespace pelmora
