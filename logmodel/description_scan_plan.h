#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "logmodel/folded_needle.h"
#include "logmodel/log_record.h"

namespace pelmora {

enum class ScanKernel { kScalar, kSse2, kAvx2 };

// What the scan kernels test, prepared once per needle. The prefilter looks at a window of
// characters whose forms all have one length, so that every byte of it lies at a fixed distance
// from its start: a candidate is a window start before the field's NUL holding one of `first` at
// firstOffset bytes after it and one of `last` at lastOffset bytes after it. The two offsets are
// the window's most telling bytes: its ends for ASCII, but the second byte of a two-byte letter
// rather than its first, which the letters of a whole alphabet share. `VerifyCandidate` decides.
struct ScanPlan {
  static constexpr std::size_t kMaxSetSize = 8;
  static constexpr std::size_t kMaxWindowBytes = 64;

  const FoldedNeedle* needle = nullptr;
  std::size_t windowFirst = 0;  // the needle's character that starts at the candidate
  std::size_t firstOffset = 0;  // from the candidate to the byte tested against `first`
  std::size_t lastOffset = 0;   // from the candidate to the byte tested against `last`, the later
  // The possible bytes, repeated up to setSize entries so that kernels test a fixed number.
  std::array<char, kMaxSetSize> first{};
  std::array<char, kMaxSetSize> last{};
  std::size_t setSize = 2;  // 2, 4 or 8
  bool everything = false;  // the empty needle
  bool nothing = false;     // a character that nothing lowers to: never found
};

// Whether the needle lies at the candidate (its window starting there) inside the field.
inline bool VerifyCandidate(const ScanPlan& plan, const char* field, const char* candidate) {
  const FoldedNeedle& needle = *plan.needle;
  return needle.MatchForward(plan.windowFirst, candidate, field + LogRecord::kDescriptionWidth) !=
             nullptr &&
         needle.MatchBackward(plan.windowFirst, candidate, field);
}

using ScanManyFunction = void (*)(const char* firstField, std::size_t stride, std::size_t count,
                                  uint8_t* results, const ScanPlan& plan);

// The SIMD kernel for `kernel` where this build and processor have it; null otherwise. One source
// file per processor family implements these two.
ScanManyFunction SimdScanKernel(ScanKernel kernel);
bool SimdKernelSupported(ScanKernel kernel);

}  // namespace pelmora
