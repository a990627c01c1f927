#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// A person's note on one record, UTF-8.
struct FlagNote {
  uint32_t record = 0;
  std::string text;

  bool operator==(const FlagNote&) const = default;
};

}  // namespace pelmora
