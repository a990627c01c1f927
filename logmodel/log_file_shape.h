#pragma once

#include <cstdint>
#include <string>

#include "logmodel/log_record.h"

namespace pelmora {

class OpenLog;

// Whether `first` opens a log as the mail server writes one: its Description carries the number
// the time base is computed from, a space at or after byte 8 followed by a decimal number
// (optionally signed).
bool IsStartRecord(const LogRecord& first);

// A log has no header to recognise it by, so any file opens as rows. This says when one almost
// certainly is no log: it holds at least one whole record, record 0 is no start record, and its
// size is not a whole number of records. Either sign alone is common in real logs (a log still
// being written ends in part of a record; a hand-made or cut log may lack the start record).
// `first` may be null when `fileSize` holds no whole record.
bool MayNotBeALog(const LogRecord* first, uint64_t fileSize);

// The same for a loaded log, judged on its file's size now; false when nothing is loaded.
bool MayNotBeALog(const OpenLog& log);

// What to tell the user about such a file of `fileSize` bytes, one sentence without a file name.
std::string MayNotBeALogNotice(uint64_t fileSize);

// For a loaded log: that sentence when MayNotBeALog(log), else empty. What a window shows once a
// load has succeeded.
std::string MayNotBeALogNotice(const OpenLog& log);

}  // namespace pelmora
