#include "session/flag_rank.h"

#include "logmodel/flagged_list.h"

namespace pelmora {

uint32_t FirstFlaggedAtOrAfter(const FlaggedList& flags, uint32_t record) {
  // The flags below the record: the position of the first one at or after it.
  return flags.Rank(record);
}

}  // namespace pelmora
