#pragma once

#include <cstdint>

#include "logmodel/log_record.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

class OpenLog;

// Whether the text of a bounded sample of the records (the first and the last few thousand) is
// UTF-8: some of it has characters beyond ASCII and none of it is invalid UTF-8 (a character cut
// short at the end of a field aside).
bool SampleLooksUtf8(const LogRecord* records, uint32_t count);

// The same sample of an open log, read from the file rather than touched through its mapping: the
// log may be cut short by another process between the count and the read, and a mapped page past
// the new end faults on Windows. Records no longer in the file are simply not looked at.
bool SampleLooksUtf8(const OpenLog& log);

// The encoding a log is read in when the user chose none. Linux: the locale's (kLocale), as the
// server and the tools there write in it. Windows: UTF-8 when the sample looks like UTF-8,
// otherwise the ANSI code page (kLocale for a double-byte one). Under a locale that is not UTF-8
// (the C locale) Linux too reads a log whose sample looks like UTF-8 as UTF-8. One source file per
// platform.
TextEncoding AutomaticEncoding(const LogRecord* records, uint32_t count);
TextEncoding AutomaticEncoding(const OpenLog& log);

// The platform's part of the choice above, given what the sample showed.
TextEncoding AutomaticEncodingForSample(bool sampleLooksUtf8);

}  // namespace pelmora
