#pragma once

#include <string>

namespace pelmora {

// `path` made absolute against the current directory and normalised ("." and ".." steps and
// doubled separators removed), without resolving links: what is stored must name the same file
// from any working directory. Empty stays empty; a path that cannot be made absolute comes back
// as given.
std::string AbsolutePath(const std::string& path);

}  // namespace pelmora
