#pragma once

namespace pelmora {

// A rectangle in a window's pixels, x from the left and y from the top, as both toolkits fill it.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Empty() const { return width <= 0 || height <= 0; }

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace pelmora
