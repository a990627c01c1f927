#pragma once

#include <cstdint>
#include <optional>

namespace pelmora {

// The main window's outer rectangle in screen pixels; right and bottom are exclusive.
struct WindowRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Only a rectangle wholly inside the primary display's full-screen area, touching neither its left
// nor its top edge, is stored or applied: top > 0, bottom < height, left > 0, right < width.
bool PlacementAllowed(const WindowRect& rect, int32_t fullScreenWidth, int32_t fullScreenHeight);

// The stored rectangle (sub-key "GUI": "rt", "rb", "rl", "rr"), or nothing when "rt" cannot be
// read or the set is incomplete. The caller applies the placement test.
std::optional<WindowRect> ReadStoredPlacement();

// Writes the four values together.
void StorePlacement(const WindowRect& rect);

}  // namespace pelmora
