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

  bool operator==(const WindowRect&) const = default;
};

// What a window manager adds around a window's inside (its client area): borders and title bar.
struct FrameMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool IsNone() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const FrameMargins&) const = default;
};

// How the window is shown; a minimised window is left as it was before.
enum class WindowShow { kNormal, kMaximised };

// Only a rectangle wholly inside the primary display's full-screen area, touching neither its left
// nor its top edge, is stored or applied: top > 0, bottom < height, left > 0, right < width.
bool PlacementAllowed(const WindowRect& rect, int32_t fullScreenWidth, int32_t fullScreenHeight);

// The stored rectangle (sub-key "GUI": "rt", "rb", "rl", "rr"), or nothing when "rt" cannot be
// read or the set is incomplete. The caller applies the placement test.
std::optional<WindowRect> ReadStoredPlacement();

// Writes the four values together.
void StorePlacement(const WindowRect& rect);

// Whether the window was left maximised ("GUI": "maximised", non-zero when it was). Settings
// written before the value existed read as shown normally.
WindowShow ReadStoredShow();

// The margins last seen around the window ("GUI": "ml", "mt", "mr", "mb"), or nothing when they
// were never stored or the set is incomplete.
std::optional<FrameMargins> ReadStoredMargins();

// Writes how the window is shown and, when given, its normal rectangle and its margins, all in one
// change.
void StoreWindowState(WindowShow show, const std::optional<WindowRect>& normal,
                      const std::optional<FrameMargins>& margins = std::nullopt);

}  // namespace pelmora
