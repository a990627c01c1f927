/*
 * Mixes two colours channel by channel. FlagTint applies a fixed quarter-strength mix to give
 * flagged rows their background.
 */
#include "session/flag_tint.h"

namespace pelmora {

namespace {

uint8_t Blend(uint8_t base, uint8_t over, int percent) {
  // Adding 50 rounds to the nearest value: base 0 and over 255 at 25 % give (0 + 6375 + 50) / 100
  // = 64.
  return static_cast<uint8_t>((base * (100 - percent) + over * percent + 50) / 100);
}

}  // namespace

Rgb Blend(Rgb base, Rgb over, int percent) {
  return {Blend(base.red, over.red, percent), Blend(base.green, over.green, percent),
          Blend(base.blue, over.blue, percent)};
}

Rgb FlagTint(Rgb base, Rgb highlight) {
  constexpr int kStrengthPercent = 25;
  return Blend(base, highlight, kStrengthPercent);
}

}  // namespace pelmora
