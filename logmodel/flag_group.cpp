/*
 * Builds the three forms of a FlagGroup and combines groups. The forms are a sorted array of lower
 * halves, a list of inclusive first/last run pairs, or a 65,536-bit bitmap. Each builder counts
 * the flags and runs and applies one size test: runs when 4 bytes a run is below both 2 bytes a
 * flag and the bitmap's 8 KiB, else the array while it fits in 8 KiB, else the bitmap.
 * Run-with-run unions and small array-with-array unions are done directly. Every other combination
 * ORs each group into a full bitmap with ToBitmap, combines the words, and lets FromBitmap choose
 * the form again. Contains, RankOf and Select read whichever form is stored.
 */
#include "logmodel/flag_group.h"

#include <algorithm>
#include <array>
#include <bit>

namespace pelmora {

namespace {

// 65,536 positions a group; NextWith also returns it to mean that no position was found.
constexpr uint32_t kGroupSize = 1u << FlagGroup::kIndexBits;
// 1,024 words of 8 bytes, 8,192 bytes: the array form fits while count * 2 is at most this, so up
// to 4,096 flags.
constexpr std::size_t kBitmapBytes = FlagGroup::kBitmapWords * sizeof(uint64_t);

using Bitmap = std::array<uint64_t, FlagGroup::kBitmapWords>;

// Sets positions first..last inclusive, one word-aligned chunk at a time; first must not exceed
// last, and last must be below kGroupSize. Example: 60..130 sets bits 60-63 of word 0, all of word
// 1 (64-127), then bits 0-2 of word 2 (128-130).
void SetBits(uint64_t* words, uint32_t first, uint32_t last) {
  for (uint32_t low = first; low <= last;) {
    const uint32_t word = low / 64;
    const uint32_t bit = low % 64;
    const uint32_t span = std::min<uint32_t>(64 - bit, last - low + 1);
    // A shift by 64 is undefined in C++, so a whole word takes the all-ones mask directly.
    const uint64_t mask = span == 64 ? ~uint64_t{0} : ((uint64_t{1} << span) - 1) << bit;
    words[word] |= mask;
    low += span;
  }
}

// The first position at or after `from` whose bit is set (clear when `inverted`); kGroupSize
// when there is none.
uint32_t NextWith(const uint64_t* words, uint32_t from, bool inverted) {
  uint32_t w = from / 64;
  const uint64_t flip = inverted ? ~uint64_t{0} : 0;
  // XOR with all ones turns a search for a clear bit into one for a set bit, and the mask drops
  // the positions below `from` in its word; `from` must be below kGroupSize because words[from /
  // 64] is read.
  uint64_t word = (words[w] ^ flip) & (~uint64_t{0} << (from % 64));
  while (word == 0) {
    if (++w == FlagGroup::kBitmapWords) {
      return kGroupSize;
    }
    word = words[w] ^ flip;
  }
  // countr_zero gives the lowest set bit of the first non-empty word.
  return w * 64 + static_cast<uint32_t>(std::countr_zero(word));
}

}  // namespace

FlagGroup FlagGroup::FromIndices(uint32_t key, const uint32_t* indices, std::size_t count) {
  FlagGroup group;
  group.key_ = key;
  group.cardinality_ = static_cast<uint32_t>(count);
  std::size_t runs = count == 0 ? 0 : 1;
  // Each index that is not one above the one before it starts a new run: 3, 4, 5, 9 gives two
  // runs, 3-5 and 9.
  for (std::size_t i = 1; i < count; ++i) {
    runs += indices[i] != indices[i - 1] + 1;
  }
  // Example: 1,000 consecutive indices make one run, and 4 < min(2000, 8192) picks runs at 4
  // bytes. Three scattered indices make three runs, 12 is not below 6, so they become a 6-byte
  // array.
  if (runs * 4 < std::min<std::size_t>(count * 2, kBitmapBytes)) {
    group.kind_ = Kind::kRuns;
    group.values_.reserve(runs * 2);
    for (std::size_t i = 0; i < count; ++i) {
      const auto low = static_cast<uint16_t>(indices[i]);
      // Each run is stored as a first,last pair; an index that continues the run overwrites its
      // last.
      if (i == 0 || indices[i] != indices[i - 1] + 1) {
        group.values_.push_back(low);
        group.values_.push_back(low);
      } else {
        group.values_.back() = low;
      }
    }
  } else if (count * 2 <= kBitmapBytes) {
    group.kind_ = Kind::kArray;
    group.values_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      group.values_[i] = static_cast<uint16_t>(indices[i]);
    }
  } else {
    group.kind_ = Kind::kBitmap;
    group.bits_.assign(kBitmapWords, 0);
    for (std::size_t i = 0; i < count; ++i) {
      // Masking to the low 16 bits drops the key; the array and run paths drop it through the
      // uint16_t cast.
      const uint32_t low = indices[i] & (kGroupSize - 1);
      group.bits_[low / 64] |= uint64_t{1} << (low % 64);
    }
  }
  return group;
}

// Always a single run of four bytes, whatever its length; firstLow must not exceed lastLow.
// Example: 10..19 gives a cardinality of 10.
FlagGroup FlagGroup::FromRange(uint32_t key, uint32_t firstLow, uint32_t lastLow) {
  FlagGroup group;
  group.key_ = key;
  group.kind_ = Kind::kRuns;
  group.cardinality_ = lastLow - firstLow + 1;
  group.values_ = {static_cast<uint16_t>(firstLow), static_cast<uint16_t>(lastLow)};
  return group;
}

FlagGroup FlagGroup::FromBitmap(uint32_t key, const uint64_t* words) {
  uint32_t count = 0;
  uint32_t runs = 0;
  uint64_t previousTop = 0;  // the last bit of the word before, as bit 0
  for (uint32_t w = 0; w < kBitmapWords; ++w) {
    const uint64_t word = words[w];
    count += static_cast<uint32_t>(std::popcount(word));
    // A run starts at every set bit whose lower neighbour is clear.
    runs += static_cast<uint32_t>(std::popcount(word & ~((word << 1) | previousTop)));
    // The word's top bit is carried into the next word, so a run that crosses a word boundary is
    // counted once: with bits 63 and 64 set, bit 64 is not a start.
    previousTop = word >> 63;
  }
  FlagGroup group;
  group.key_ = key;
  group.cardinality_ = count;
  // The same size test as FromIndices, on counts taken from the words.
  if (runs * 4 < std::min<std::size_t>(std::size_t{count} * 2, kBitmapBytes)) {
    group.kind_ = Kind::kRuns;
    group.values_.reserve(std::size_t{runs} * 2);
    uint32_t low = 0;
    while (low < kGroupSize) {
      const uint32_t first = NextWith(words, low, false);
      if (first >= kGroupSize) {
        break;
      }
      low = NextWith(words, first, true);  // the first clear bit after the run
      group.values_.push_back(static_cast<uint16_t>(first));
      // low is the first clear position after the run, or kGroupSize when the run reaches the top,
      // so low - 1 is always the run's last position.
      group.values_.push_back(static_cast<uint16_t>(low - 1));
    }
  } else if (std::size_t{count} * 2 <= kBitmapBytes) {
    group.kind_ = Kind::kArray;
    group.values_.reserve(count);
    for (uint32_t w = 0; w < kBitmapWords; ++w) {
      // word &= word - 1 clears the lowest set bit, so the positions come out ascending.
      for (uint64_t word = words[w]; word != 0; word &= word - 1) {
        group.values_.push_back(static_cast<uint16_t>(w * 64 + std::countr_zero(word)));
      }
    }
  } else {
    group.kind_ = Kind::kBitmap;
    group.bits_.assign(words, words + kBitmapWords);
  }
  return group;
}

// Only ORs bits in and never clears any, so the caller must pass kBitmapWords zeroed words; a
// second call adds a second group to the same words.
void FlagGroup::ToBitmap(uint64_t* words) const {
  switch (kind_) {
    case Kind::kArray:
      for (const uint16_t low : values_) {
        words[low / 64] |= uint64_t{1} << (low % 64);
      }
      break;
    case Kind::kRuns:
      for (std::size_t r = 0; r < values_.size(); r += 2) {
        SetBits(words, values_[r], values_[r + 1]);
      }
      break;
    case Kind::kBitmap:
      for (uint32_t w = 0; w < kBitmapWords; ++w) {
        words[w] |= bits_[w];
      }
      break;
  }
}

FlagGroup FlagGroup::Union(const FlagGroup& a, const FlagGroup& b) {
  if (a.kind_ == Kind::kRuns && b.kind_ == Kind::kRuns) {
    // Interval by interval, so that long runs (every record flagged) stay cheap to unite.
    std::vector<uint16_t> runs;
    runs.reserve(a.values_.size() + b.values_.size());
    std::size_t i = 0;
    std::size_t j = 0;
    uint32_t count = 0;
    while (i < a.values_.size() || j < b.values_.size()) {
      // Merges the two run lists by their first position, taking from a on a tie or when b is used
      // up; each input's runs must be ascending and disjoint.
      const bool takeA =
          j >= b.values_.size() || (i < a.values_.size() && a.values_[i] <= b.values_[j]);
      const uint16_t first = takeA ? a.values_[i] : b.values_[j];
      const uint16_t last = takeA ? a.values_[i + 1] : b.values_[j + 1];
      (takeA ? i : j) += 2;
      // A run that overlaps or touches the current last run joins it. The comparison is in
      // uint32_t, so a last of 65,535 plus one does not wrap. Example: [0,9] followed by [10,20]
      // becomes [0,20].
      if (!runs.empty() && static_cast<uint32_t>(first) <= static_cast<uint32_t>(runs.back()) + 1) {
        if (last > runs.back()) {
          // Only the part past the current end is counted: [0,9] joined with [5,20] adds 11.
          count += last - runs.back();
          runs.back() = last;
        }
      } else {
        runs.push_back(first);
        runs.push_back(last);
        count += static_cast<uint32_t>(last) - first + 1;
      }
    }
    // This is the builders' 4-bytes-a-run test, since each run holds two values. When runs are not
    // the smallest form, control falls through to the bitmap path below, and FromBitmap chooses
    // again.
    if (runs.size() * 2 < std::min<std::size_t>(std::size_t{count} * 2, kBitmapBytes)) {
      FlagGroup group;
      group.key_ = a.key_;
      group.kind_ = Kind::kRuns;
      group.cardinality_ = count;
      // Runs that overlapped were joined: keep no room for the ones that went.
      runs.shrink_to_fit();
      group.values_ = std::move(runs);
      return group;
    }
  }
  // Both are arrays totalling at most 4,096 values, so the merge can stay an array or become runs.
  // FromIndices makes that choice.
  if (a.kind_ == Kind::kArray && b.kind_ == Kind::kArray &&
      a.values_.size() + b.values_.size() <= kBitmapBytes / 2) {
    // FromIndices takes whole indices, so the key is put back into each merged lower half.
    std::vector<uint32_t> merged;
    merged.reserve(a.values_.size() + b.values_.size());
    std::set_union(a.values_.begin(), a.values_.end(), b.values_.begin(), b.values_.end(),
                   std::back_inserter(merged));
    const uint32_t base = a.key_ << kIndexBits;
    for (uint32_t& low : merged) {
      low |= base;
    }
    return FromIndices(a.key_, merged.data(), merged.size());
  }
  // The braces zero the words, which ToBitmap requires because it only ORs.
  Bitmap words{};
  a.ToBitmap(words.data());
  b.ToBitmap(words.data());
  return FromBitmap(a.key_, words.data());
}

FlagGroup FlagGroup::Difference(const FlagGroup& a, const FlagGroup& b) {
  // Difference and Intersection always go through two full 8 KiB bitmaps, whatever the forms of a
  // and b.
  return Combined(a, b, [](uint64_t mine, uint64_t theirs) { return mine & ~theirs; });
}

FlagGroup FlagGroup::Intersection(const FlagGroup& a, const FlagGroup& b) {
  return Combined(a, b, [](uint64_t mine, uint64_t theirs) { return mine & theirs; });
}

FlagGroup FlagGroup::Complement(uint32_t key, const FlagGroup* a, uint32_t limit) {
  Bitmap words{};
  if (a != nullptr) {
    a->ToBitmap(words.data());
  }
  // Limits above kGroupSize are clamped, so the group never holds a position beyond its 16 bits.
  limit = std::min(limit, kGroupSize);
  for (uint32_t w = 0; w < kBitmapWords; ++w) {
    const uint32_t first = w * 64;
    // The positions of this word below the limit. Example: with limit 100, word 0 is all ones,
    // word 1 keeps its low 36 bits (64-99), and later words get none.
    const uint64_t inRange = first >= limit        ? 0
                             : limit - first >= 64 ? ~uint64_t{0}
                                                   : (uint64_t{1} << (limit - first)) - 1;
    words[w] = ~words[w] & inRange;
  }
  return FromBitmap(key, words.data());
}

bool FlagGroup::Contains(uint32_t low) const {
  switch (kind_) {
    case Kind::kArray:
      return std::binary_search(values_.begin(), values_.end(), static_cast<uint16_t>(low));
    case Kind::kRuns: {
      // The first run that ends at or after `low`.
      std::size_t lo = 0;
      std::size_t hi = values_.size() / 2;
      while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (values_[2 * mid + 1] < low) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      // The run found holds `low` only if it also starts at or below it.
      return lo < values_.size() / 2 && values_[2 * lo] <= low;
    }
    case Kind::kBitmap:
      return (bits_[low / 64] >> (low % 64)) & 1;
  }
  return false;
}

uint32_t FlagGroup::RankOf(uint32_t low) const {
  switch (kind_) {
    case Kind::kArray:
      return static_cast<uint32_t>(
          std::lower_bound(values_.begin(), values_.end(), static_cast<uint16_t>(low)) -
          values_.begin());
    case Kind::kRuns: {
      uint32_t rank = 0;
      for (std::size_t r = 0; r < values_.size(); r += 2) {
        // A run starting at or after `low` holds nothing below it; for low 0 the loop stops at
        // once, so low - 1 never wraps.
        if (values_[r] >= low) {
          break;
        }
        // Adds the part of the run below `low`. Example: runs [2,5] and [8,9] with low 9 give 4 +
        // 1 = 5 (2, 3, 4, 5, 8).
        rank += std::min<uint32_t>(values_[r + 1], low - 1) - values_[r] + 1;
      }
      return rank;
    }
    case Kind::kBitmap: {
      uint32_t rank = 0;
      for (uint32_t w = 0; w < low / 64; ++w) {
        rank += static_cast<uint32_t>(std::popcount(bits_[w]));
      }
      const uint32_t bit = low % 64;
      if (bit != 0) {
        // Shifting left by 64 - bit keeps only the bits below `bit`. Bit 0 needs nothing from this
        // word and is skipped, because a shift by 64 is undefined. Example: low 70 counts all of
        // word 0, then bits 0-5 of word 1.
        rank += static_cast<uint32_t>(std::popcount(bits_[low / 64] << (64 - bit)));
      }
      return rank;
    }
  }
  return 0;
}

uint32_t FlagGroup::Select(uint32_t position) const {
  switch (kind_) {
    case Kind::kArray:
      return values_[position];
    case Kind::kRuns:
      // Subtracts each run's length until the position falls inside a run.
      for (std::size_t r = 0; r < values_.size(); r += 2) {
        const uint32_t length = static_cast<uint32_t>(values_[r + 1]) - values_[r] + 1;
        if (position < length) {
          return values_[r] + position;
        }
        position -= length;
      }
      return 0;
    case Kind::kBitmap:
      for (uint32_t w = 0; w < kBitmapWords; ++w) {
        uint64_t word = bits_[w];
        const auto inWord = static_cast<uint32_t>(std::popcount(word));
        if (position >= inWord) {
          position -= inWord;
          continue;
        }
        // Clears the lowest set bit `position` times, leaving the wanted flag as the lowest.
        for (; position > 0; --position) {
          word &= word - 1;
        }
        return w * 64 + static_cast<uint32_t>(std::countr_zero(word));
      }
      return 0;
  }
  return 0;
}

std::size_t FlagGroup::MemoryBytes() const {
  // Counts capacity, not size, so reserved but unused room is included; this is why Union shrinks
  // the joined run list.
  return values_.capacity() * sizeof(uint16_t) + bits_.capacity() * sizeof(uint64_t);
}

}  // namespace pelmora
