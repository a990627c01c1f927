#pragma once

#include <cstdint>
#include <vector>

#include "logmodel/flag_operation.h"

namespace pelmora {

class OpenLog;

// The live flags of a growing log: the records [first, count) that end flagged after going
// through `steps` in order (each starting unflagged), as ascending record indices, their text
// read in the log's encoding. Only those records are read, so the cost follows what was appended,
// not the size of the log or the number of flags.
std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagStep>& steps,
                                          uint32_t first);
// The same for records [first, end) alone (end past the count reads to the count): the part of a
// log that one stretch of a list of several logs takes.
std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagStep>& steps,
                                          uint32_t first, uint32_t end);

}  // namespace pelmora
