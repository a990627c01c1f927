#pragma once

#include <cstddef>

#include "session/top_values_table.h"

namespace pelmora::test {

// The place of `key` in the Top Values field box (kTopValueFields.size() when it has none).
inline std::size_t TopValueFieldIndex(StatisticKey key) {
  for (std::size_t i = 0; i < kTopValueFields.size(); ++i) {
    if (kTopValueFields[i].key == key) {
      return i;
    }
  }
  return kTopValueFields.size();
}

}  // namespace pelmora::test
