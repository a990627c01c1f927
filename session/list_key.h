#pragma once

#include <cstdint>

namespace pelmora {

// The keys a record list reacts to, whatever toolkit delivers them.
enum class ListKey {
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kSpace,      // selects the focused row; with Control toggles it
  kSelectAll,  // the platform's select-all chord
};

// Modifier keys held with a key press or a click, as a set of bits.
enum class Modifiers : uint8_t {
  kNone = 0,
  kShift = 1,
  kControl = 2,
  kAlt = 4,
  kMeta = 8,
};

constexpr Modifiers operator|(Modifiers a, Modifiers b) {
  return static_cast<Modifiers>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool Has(Modifiers set, Modifiers modifier) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(modifier)) != 0;
}

// Whether a character typed in the list starts a search text instead: a printable character
// (`printable` as the toolkit judges it) with no command modifier held. Shift only picks the case.
constexpr bool TypingStartsSearch(bool printable, Modifiers modifiers) {
  return printable && !Has(modifiers, Modifiers::kControl) && !Has(modifiers, Modifiers::kAlt) &&
         !Has(modifiers, Modifiers::kMeta);
}

}  // namespace pelmora
