#pragma once

#include <cstdint>

namespace pelmora {

class FlaggedList;

// The position in the flagged list of the first flagged record at or after `record`: the number
// of flagged records before it, the flagged count when there is none. O(log n).
uint32_t FirstFlaggedAtOrAfter(const FlaggedList& flags, uint32_t record);

}  // namespace pelmora
