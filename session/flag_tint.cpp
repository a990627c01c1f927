#include "session/flag_tint.h"

namespace pelmora {

namespace {

constexpr int kStrengthPercent = 25;

uint8_t Mix(uint8_t base, uint8_t over) {
  return static_cast<uint8_t>((base * (100 - kStrengthPercent) + over * kStrengthPercent + 50) /
                              100);
}

}  // namespace

Rgb FlagTint(Rgb base, Rgb highlight) {
  return {Mix(base.red, highlight.red), Mix(base.green, highlight.green),
          Mix(base.blue, highlight.blue)};
}

}  // namespace pelmora
