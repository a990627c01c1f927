#pragma once

#include <cstdint>

namespace pelmora {

// Maps the top row of a list to a scroll bar value. A scroll bar counts in int, a virtual list in
// uint32_t: up to kMaxUnits top rows the value is the row itself; beyond, the bar works in
// kMaxUnits units spread evenly over the rows, and both ends stay exact (value 0 is row 0, the
// bar's maximum is the last top row).
class ScrollMapping {
 public:
  // Kept well below INT_MAX so that the bar's maximum plus a page never overflows an int.
  static constexpr uint32_t kMaxUnits = 1u << 30;

  void SetMaxTopRow(uint32_t maxTopRow) { maxTopRow_ = maxTopRow; }
  uint32_t MaxTopRow() const { return maxTopRow_; }
  bool Scaled() const { return maxTopRow_ > kMaxUnits; }

  int Maximum() const;
  int ValueForRow(uint32_t topRow) const;
  uint32_t RowForValue(int value) const;
  // Scroll bar page step for a page of `rows` rows (at least one unit).
  int PageStep(uint32_t rows) const;

 private:
  uint32_t maxTopRow_ = 0;
};

}  // namespace pelmora
