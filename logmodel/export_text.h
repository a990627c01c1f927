#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logmodel/log_record.h"
#include "logmodel/text_encoding.h"
#include "logmodel/visible_text.h"

namespace pelmora {

// The text that Edit > Copy and `pmlog dump` produce: this header, then one line per record.
inline constexpr std::string_view kExportHeader =
    "Time,Thread,Object,Event,IP,MessageId,Description\r\n";

// Appends the record's line: seven fields separated by ",  " and ended by CR LF. The record is
// copied before anything of it is read, so it may lie in a mapping that changes meanwhile. The
// text is for people: its control characters take their visible `form`, so a record is always
// one line and nothing in it acts on a terminal.
void AppendExportLine(std::string& out, const LogRecord& record, int64_t timeBase,
                      ControlForm form);
// The same in the form for the current locale.
void AppendExportLine(std::string& out, const LogRecord& record, int64_t timeBase);
// The same with the text fields read in `encoding` and written as UTF-8 in `form` (one of the
// UTF-8 forms): for a window, whose text is Unicode whatever the log's encoding.
void AppendDecodedExportLine(std::string& out, const LogRecord& record, int64_t timeBase,
                             ControlForm form, const TextEncoding& encoding);

}  // namespace pelmora
