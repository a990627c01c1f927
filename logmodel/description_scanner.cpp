#include "logmodel/description_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace pelmora {

namespace {

constexpr std::size_t kWidth = LogRecord::kDescriptionWidth;

using Character = FoldedNeedle::Character;

bool FixedLength(const Character& character) {
  if (character.formCount == 0) {
    return false;
  }
  for (uint8_t i = 1; i < character.formCount; ++i) {
    if (character.forms[i].size != character.forms[0].size) {
      return false;
    }
  }
  return true;
}

// The distinct bytes at `offset` of the character's forms (every form has a byte 0; beyond it, a
// character whose forms are all of one length).
std::vector<char> BytesOf(const Character& character, std::size_t offset) {
  std::vector<char> bytes;
  for (uint8_t i = 0; i < character.formCount; ++i) {
    const char byte = character.forms[i].bytes[offset];
    if (std::find(bytes.begin(), bytes.end(), byte) == bytes.end()) {
      bytes.push_back(byte);
    }
  }
  return bytes;
}

// How often a prefilter on these bytes lets a position through, roughly: a byte that starts a
// multibyte character stands for a whole alphabet (0xD0 and 0xD1 begin every Cyrillic letter), a
// following byte for one letter in 64, an ASCII byte for one character.
double Commonness(const std::vector<char>& bytes) {
  double sum = 0;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    sum += value >= 0xC0 ? 16.0 : value >= 0x80 ? 0.5 : 1.0;
  }
  return sum;
}

void FillSet(const std::vector<char>& bytes, std::size_t setSize,
             std::array<char, ScanPlan::kMaxSetSize>& out) {
  for (std::size_t i = 0; i < setSize; ++i) {
    out[i] = bytes[i < bytes.size() ? i : 0];
  }
}

// Picks the prefilter's window: the longest run of characters of one length each (at most
// kMaxWindowBytes), or the first character alone when no character has a single length.
ScanPlan MakePlan(const FoldedNeedle& needle) {
  ScanPlan plan;
  plan.needle = &needle;
  const auto& characters = needle.Characters();
  if (characters.empty()) {
    plan.everything = true;
    return plan;
  }
  if (needle.Unmatchable()) {
    plan.nothing = true;
    return plan;
  }
  std::size_t bestFirst = 0;
  std::size_t bestEnd = 0;
  std::size_t bestBytes = 0;
  for (std::size_t first = 0; first < characters.size(); ++first) {
    std::size_t bytes = 0;
    std::size_t end = first;
    while (end < characters.size() && FixedLength(characters[end]) &&
           bytes + characters[end].forms[0].size <= ScanPlan::kMaxWindowBytes) {
      bytes += characters[end].forms[0].size;
      ++end;
    }
    if (bytes > bestBytes) {
      bestFirst = first;
      bestEnd = end;
      bestBytes = bytes;
    }
  }
  std::vector<char> firstBytes;
  std::vector<char> lastBytes;
  if (bestBytes == 0) {
    // No character of one length: the first byte of the first character alone.
    firstBytes = BytesOf(characters[0], 0);
    lastBytes = firstBytes;
  } else {
    // The byte sets at every offset of the window; the two least common, the window's ends on
    // ties, so that the probes lie as far apart as they can.
    std::vector<std::vector<char>> sets;
    for (std::size_t c = bestFirst; c < bestEnd; ++c) {
      for (std::size_t b = 0; b < characters[c].forms[0].size; ++b) {
        sets.push_back(BytesOf(characters[c], b));
      }
    }
    const std::size_t end = sets.size() - 1;
    std::size_t first = 0;
    for (std::size_t at = 1; at <= end; ++at) {
      if (Commonness(sets[at]) < Commonness(sets[first])) {
        first = at;
      }
    }
    std::size_t last = first == end ? 0 : end;
    for (std::size_t at = end + 1; at-- > 0;) {
      if (at != first && Commonness(sets[at]) < Commonness(sets[last])) {
        last = at;
      }
    }
    if (last < first) {
      std::swap(first, last);
    }
    firstBytes = sets[first];
    lastBytes = sets[last];
    plan.windowFirst = bestFirst;
    plan.firstOffset = first;
    plan.lastOffset = last;
  }
  const std::size_t distinct = std::max(firstBytes.size(), lastBytes.size());
  plan.setSize = distinct <= 2 ? 2 : distinct <= 4 ? 4 : 8;
  FillSet(firstBytes, plan.setSize, plan.first);
  FillSet(lastBytes, plan.setSize, plan.last);
  return plan;
}

void ScanScalar(const char* firstField, std::size_t stride, std::size_t count, uint8_t* results,
                const ScanPlan& plan) {
  std::array<bool, 256> starts{};
  std::array<bool, 256> ends{};
  for (std::size_t i = 0; i < plan.setSize; ++i) {
    starts[static_cast<unsigned char>(plan.first[i])] = true;
    ends[static_cast<unsigned char>(plan.last[i])] = true;
  }
  for (std::size_t k = 0; k < count; ++k) {
    const char* field = firstField + k * stride;
    const void* nul = std::memchr(field, 0, kWidth);
    const char* end = nul ? static_cast<const char*>(nul) : field + kWidth;
    uint8_t found = 0;
    for (const char* at = field; at < end && !found; ++at) {
      found = starts[static_cast<unsigned char>(at[plan.firstOffset])] &&
              ends[static_cast<unsigned char>(at[plan.lastOffset])] &&
              VerifyCandidate(plan, field, at);
    }
    results[k] = found;
  }
}

void ScanEverything(const char*, std::size_t, std::size_t count, uint8_t* results,
                    const ScanPlan&) {
  std::memset(results, 1, count);
}

void ScanNothing(const char*, std::size_t, std::size_t count, uint8_t* results, const ScanPlan&) {
  std::memset(results, 0, count);
}

}  // namespace

DescriptionScanner::DescriptionScanner(const FoldedNeedle& needle, Kernel kernel)
    : needle_(needle), plan_(MakePlan(needle_)) {
  if (plan_.everything || plan_.nothing) {
    scanMany_ = plan_.everything ? &ScanEverything : &ScanNothing;
    return;
  }
  if (!KernelSupported(kernel)) {
    kernel = Kernel::kScalar;
  }
  const ScanManyFunction simd = SimdScanKernel(kernel);
  scanMany_ = simd != nullptr ? simd : &ScanScalar;
}

DescriptionScanner::Kernel DescriptionScanner::BestKernel() {
  if (KernelSupported(Kernel::kAvx2)) {
    return Kernel::kAvx2;
  }
  return KernelSupported(Kernel::kSse2) ? Kernel::kSse2 : Kernel::kScalar;
}

bool DescriptionScanner::KernelSupported(Kernel kernel) {
  return kernel == Kernel::kScalar || SimdKernelSupported(kernel);
}

bool DescriptionScanner::Scan(const char* field) const {
  uint8_t found = 0;
  ScanMany(field, kWidth, 1, &found);
  return found != 0;
}

bool DescriptionScanner::ScanBounded(const char* field) const {
  // Zeros after the copy read like the end of the text, so the fast kernels stay in bounds.
  alignas(32) std::array<char, 2 * kWidth> padded{};
  std::memcpy(padded.data(), field, kWidth);
  return Scan(padded.data());
}

}  // namespace pelmora
