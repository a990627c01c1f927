#pragma once

namespace pelmora {

// True when the current C locale encodes multibyte text as UTF-8. The fast text paths rely on
// UTF-8's property that a byte below 0x80 is always a character of its own; other multibyte
// encodings do not promise that. One source file per platform implements this header.
bool LocaleIsUtf8();

}  // namespace pelmora
