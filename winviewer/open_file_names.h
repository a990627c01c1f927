#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora::win {

// The paths an open-file dialog with OFN_ALLOWMULTISELECT | OFN_EXPLORER wrote into `buffer` of
// `capacity` characters, as UTF-8: one file is its full path ended by two NULs; several are the
// folder, then each file name, each ended by a NUL, the list by a second NUL. Nothing is read at
// or past `capacity`, whatever the buffer holds.
std::vector<std::string> PathsFromOpenFileNames(const wchar_t* buffer, std::size_t capacity);

}  // namespace pelmora::win
