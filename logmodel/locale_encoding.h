#pragma once

namespace pelmora {

// True when the current C locale encodes multibyte text as UTF-8. The fast text paths rely on
// UTF-8's property that a byte below 0x80 is always a character of its own; other multibyte
// encodings do not promise that. One source file per platform implements this header.
bool LocaleIsUtf8();

// True when the log's text is UTF-8: always on Linux, where the records are written in UTF-8;
// on Windows only when the ANSI code page, the log's encoding there, is UTF-8.
bool LogTextIsUtf8();

}  // namespace pelmora
