#include "session/flag_rank.h"

#include "logmodel/flagged_list.h"

namespace pelmora {

uint32_t FirstFlaggedAtOrAfter(const FlaggedList& flags, uint32_t record) {
  // Only Count and At: the search stays right whatever form the flag set keeps its indices in.
  uint32_t low = 0;
  uint32_t high = flags.Count();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (flags.At(middle) < record) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace pelmora
