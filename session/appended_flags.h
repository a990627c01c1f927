#pragma once

#include <cstdint>
#include <vector>

#include "session/flag_rule.h"

namespace pelmora {

class OpenLog;

// The live flags of a growing log: the records [first, count) that any of `rules` flags, as
// ascending record indices. Only those records are read, so the cost follows what was appended,
// not the size of the log or the number of flags.
std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagRule>& rules,
                                          uint32_t first);

}  // namespace pelmora
