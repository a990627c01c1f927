#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logmodel/log_record.h"

namespace pelmora {

// The text that Edit > Copy and `pmlog dump` produce: this header, then one line per record.
inline constexpr std::string_view kExportHeader =
    "Time,Thread,Object,Event,IP,MessageId,Description\r\n";

// Appends the record's line: seven fields separated by ",  " and ended by CR LF. The record is
// copied before anything of it is read, so it may lie in a mapping that changes meanwhile.
void AppendExportLine(std::string& out, const LogRecord& record, int64_t timeBase);

}  // namespace pelmora
