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

// The distinct bytes at `offset` of the character's forms (offset from the form's end when
// `fromEnd`).
std::vector<char> BytesOf(const Character& character, bool fromEnd) {
  std::vector<char> bytes;
  for (uint8_t i = 0; i < character.formCount; ++i) {
    const FoldedNeedle::Form& form = character.forms[i];
    const char byte = fromEnd ? form.bytes[form.size - 1] : form.bytes[0];
    if (std::find(bytes.begin(), bytes.end(), byte) == bytes.end()) {
      bytes.push_back(byte);
    }
  }
  return bytes;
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
    firstBytes = BytesOf(characters[0], false);
    lastBytes = firstBytes;
    plan.windowFirst = 0;
    plan.lastOffset = 0;
  } else {
    firstBytes = BytesOf(characters[bestFirst], false);
    lastBytes = BytesOf(characters[bestEnd - 1], true);
    plan.windowFirst = bestFirst;
    plan.lastOffset = bestBytes - 1;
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
      found = starts[static_cast<unsigned char>(*at)] &&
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

}  // namespace

DescriptionScanner::DescriptionScanner(const FoldedNeedle& needle, Kernel kernel)
    : needle_(needle), plan_(MakePlan(needle_)) {
  if (plan_.everything) {
    scanMany_ = &ScanEverything;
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
