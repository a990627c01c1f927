#pragma once

#include <filesystem>
#include <string>

namespace pelmora {

// A std::filesystem::path made from a std::string reads the bytes in the platform's narrow
// encoding, which on Windows is the ANSI code page and loses every character outside it. Our
// names are UTF-8 everywhere, so they cross into and out of paths through these two.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace pelmora
