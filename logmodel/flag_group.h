#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// The flagged indices that share their upper 16 bits (the key): a sorted array of the lower
// halves (2 bytes a flag, up to 4,096 flags), a bitmap (8 KiB for any number) or a list of runs
// (4 bytes a run). Every builder picks the smallest of the three.
class FlagGroup {
 public:
  static constexpr uint32_t kIndexBits = 16;
  static constexpr uint32_t kBitmapWords = (1u << kIndexBits) / 64;

  enum class Kind : uint8_t { kArray, kBitmap, kRuns };

  // The group of `key` holding indices[0, count), which are ascending, unique and share the key.
  static FlagGroup FromIndices(uint32_t key, const uint32_t* indices, std::size_t count);
  // The group of `key` holding the lower halves first to last, inclusive.
  static FlagGroup FromRange(uint32_t key, uint32_t firstLow, uint32_t lastLow);
  // The union of two groups of the same key.
  static FlagGroup Union(const FlagGroup& a, const FlagGroup& b);
  // The indices of `a` that `b` (of the same key) does not hold; it may be empty.
  static FlagGroup Difference(const FlagGroup& a, const FlagGroup& b);
  // The indices both groups (of the same key) hold; it may be empty.
  static FlagGroup Intersection(const FlagGroup& a, const FlagGroup& b);
  // The lower halves [0, limit) of `key` that `a` does not hold (`a` may be null: all of them).
  static FlagGroup Complement(uint32_t key, const FlagGroup* a, uint32_t limit);

  uint32_t Key() const { return key_; }
  Kind GetKind() const { return kind_; }
  uint32_t Cardinality() const { return cardinality_; }
  // Flags in the groups before this one; kept by the list.
  uint32_t Before() const { return before_; }
  void SetBefore(uint32_t before) { before_ = before; }

  bool Contains(uint32_t low) const;
  // Flags of this group below `low`.
  uint32_t RankOf(uint32_t low) const;
  // The lower half of the group's flag at `position` (< Cardinality()).
  uint32_t Select(uint32_t position) const;
  std::size_t MemoryBytes() const;

  // Calls visit(index) for each index of the group, ascending; false from visit stops it and is
  // returned.
  template <typename Visit>
  bool ForEach(Visit& visit) const {
    const uint32_t base = key_ << kIndexBits;
    switch (kind_) {
      case Kind::kArray:
        for (const uint16_t low : values_) {
          if (!visit(base | low)) {
            return false;
          }
        }
        return true;
      case Kind::kRuns:
        for (std::size_t r = 0; r < values_.size(); r += 2) {
          for (uint32_t low = values_[r]; low <= values_[r + 1]; ++low) {
            if (!visit(base | low)) {
              return false;
            }
          }
        }
        return true;
      case Kind::kBitmap:
        for (uint32_t w = 0; w < kBitmapWords; ++w) {
          for (uint64_t word = bits_[w]; word != 0; word &= word - 1) {
            if (!visit(base | (w * 64 + static_cast<uint32_t>(__builtin_ctzll(word))))) {
              return false;
            }
          }
        }
        return true;
    }
    return true;
  }

 private:
  // The group of a's key whose bitmap is combine(a's word, b's word), word by word.
  template <typename Combine>
  static FlagGroup Combined(const FlagGroup& a, const FlagGroup& b, Combine combine) {
    std::array<uint64_t, kBitmapWords> mine{};
    std::array<uint64_t, kBitmapWords> theirs{};
    a.ToBitmap(mine.data());
    b.ToBitmap(theirs.data());
    for (uint32_t w = 0; w < kBitmapWords; ++w) {
      mine[w] = combine(mine[w], theirs[w]);
    }
    return FromBitmap(a.key_, mine.data());
  }
  // The smallest form of the bitmap `words` (kBitmapWords of them).
  static FlagGroup FromBitmap(uint32_t key, const uint64_t* words);
  void ToBitmap(uint64_t* words) const;

  uint32_t key_ = 0;
  uint32_t cardinality_ = 0;
  uint32_t before_ = 0;
  Kind kind_ = Kind::kArray;
  std::vector<uint16_t> values_;  // kArray: the lower halves; kRuns: first, last of each run
  std::vector<uint64_t> bits_;    // kBitmap
};

}  // namespace pelmora
