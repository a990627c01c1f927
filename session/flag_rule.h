#pragma once

#include <string>

namespace pelmora {

// One flag search as the user made it: the search field (0-7, the field combo's index) and the
// Containing text as typed. The session keeps those made since the last Clear, so that records
// appended to a growing log can be tested against the same rules.
struct FlagRule {
  int field = 0;
  std::string text;

  bool operator==(const FlagRule&) const = default;
};

}  // namespace pelmora
