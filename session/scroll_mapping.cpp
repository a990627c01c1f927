/*
 * Converts between a top row and an int scroll bar value: the identity up to kMaxUnits top rows, a
 * rounded proportional scale beyond, with values clamped to 0..Maximum().
 */
#include "session/scroll_mapping.h"

#include <algorithm>

namespace pelmora {

int ScrollMapping::Maximum() const {
  return static_cast<int>(Scaled() ? kMaxUnits : maxTopRow_);
}

int ScrollMapping::ValueForRow(uint32_t topRow) const {
  topRow = std::min(topRow, maxTopRow_);
  if (!Scaled()) {
    return static_cast<int>(topRow);
  }
  // Rounded to the nearest unit; 64 bits hold row * units (< 2^62).
  const uint64_t value = (uint64_t{topRow} * kMaxUnits + maxTopRow_ / 2) / maxTopRow_;
  return static_cast<int>(value);
}

uint32_t ScrollMapping::RowForValue(int value) const {
  const auto units = static_cast<uint32_t>(std::clamp(value, 0, Maximum()));
  if (!Scaled()) {
    return units;
  }
  const uint64_t row = (uint64_t{units} * maxTopRow_ + kMaxUnits / 2) / kMaxUnits;
  // Rounding up may not pass the last top row.
  return static_cast<uint32_t>(std::min<uint64_t>(row, maxTopRow_));
}

int ScrollMapping::PageStep(uint32_t rows) const {
  if (!Scaled()) {
    return static_cast<int>(std::max<uint32_t>(rows, 1));
  }
  const uint64_t units = uint64_t{rows} * kMaxUnits / maxTopRow_;
  // The quotient truncates, and a page tiny beside the rows would round to 0.
  return static_cast<int>(std::max<uint64_t>(units, 1));
}

}  // namespace pelmora
