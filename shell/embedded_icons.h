#pragma once

#include <cstddef>
#include <span>

namespace pelmora {

// One of the application's icon files, carried inside the program so that registration does not
// depend on the source or build tree being around.
struct EmbeddedIcon {
  const char* themePath;  // below an icon theme's folder, e.g. "48x48/apps/pelmoralog.png"
  const unsigned char* bytes;
  size_t size;
};

// Every size of the application icon for the hicolor theme (built from res/ on POSIX systems).
std::span<const EmbeddedIcon> ApplicationIcons();

}  // namespace pelmora
