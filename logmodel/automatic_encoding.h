#pragma once

#include <cstdint>

#include "logmodel/log_record.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// Whether the text of a bounded sample of the records (the first and the last few thousand) is
// UTF-8: some of it has characters beyond ASCII and none of it is invalid UTF-8 (a character cut
// short at the end of a field aside).
bool SampleLooksUtf8(const LogRecord* records, uint32_t count);

// The encoding a log is read in when the user chose none. Linux: the locale's (kLocale), as the
// server and the tools there write in it. Windows: UTF-8 when the sample looks like UTF-8,
// otherwise the ANSI code page (kLocale for a double-byte one). Under a locale that is not UTF-8
// (the C locale) Linux too reads a log whose sample looks like UTF-8 as UTF-8. One source file per
// platform.
TextEncoding AutomaticEncoding(const LogRecord* records, uint32_t count);

}  // namespace pelmora
