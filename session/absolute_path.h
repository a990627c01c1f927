#pragma once

#include <string>

namespace pelmora {

// `path` made absolute against the current directory and normalised ("." and ".." steps and
// doubled separators removed), without resolving links: what is stored must name the same file
// from any working directory. Empty stays empty; a path that cannot be made absolute comes back
// as given.
std::string AbsolutePath(const std::string& path);

// The same, with a relative `path` taken in `folder` (itself absolute) instead of the current
// directory: what a name typed in a dialog means in the folder the dialog shows.
std::string AbsolutePathIn(const std::string& folder, const std::string& path);

}  // namespace pelmora
