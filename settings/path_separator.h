#pragma once

#include <cstddef>
#include <string_view>

namespace pelmora {

// Position of the last directory separator of this platform in path, or npos when there is none.
// POSIX form: the last '/'. Windows form (path_separator_win32.cpp): the last '\' found with the
// multibyte reverse search (_mbsrchr), so that a double-byte character's trail byte of value 92 is
// not taken for a backslash.
std::size_t FindLastPathSeparator(std::string_view path);

}  // namespace pelmora
