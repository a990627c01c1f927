#pragma once

#include <cstdint>

namespace pelmora {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// `over` laid on `base` at `percent` strength, each channel rounded.
Rgb Blend(Rgb base, Rgb over, int percent);

// The background of a flagged row that is not selected: the palette's selection colour laid over
// its base colour at a quarter strength, so that it reads as "marked" in a light and in a dark
// palette alike and the row's text (drawn in the normal text colour) stays as readable as on the
// base. A selected row keeps the selection colour; its flag image still shows it flagged.
Rgb FlagTint(Rgb base, Rgb highlight);

}  // namespace pelmora
