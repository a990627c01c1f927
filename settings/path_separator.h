#pragma once

#include <cstddef>
#include <string_view>

namespace pelmora {

// Position of the last directory separator of this platform in path, or npos when there is none.
// POSIX form: the last '/'. Windows form (path_separator_win32.cpp): the last '\' before the first
// NUL. The path is UTF-8 on both, so the position is always on a character boundary.
std::size_t FindLastPathSeparator(std::string_view path);

}  // namespace pelmora
