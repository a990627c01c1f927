#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "logmodel/folded_needle.h"
#include "logmodel/log_record.h"

namespace pelmora {

enum class ScanKernel { kScalar, kSse2, kAvx2 };

// What the scan kernels test, prepared once per needle. The prefilter looks at a window of
// characters whose forms all have one length, so that its first and last byte lie at fixed
// distances: a candidate is a position before the field's NUL holding one of `first` with one of
// `last` at lastOffset bytes after it. `VerifyCandidate` then decides.
struct ScanPlan {
  static constexpr std::size_t kMaxSetSize = 8;
  static constexpr std::size_t kMaxWindowBytes = 64;

  const FoldedNeedle* needle = nullptr;
  std::size_t windowFirst = 0;  // the needle's character that starts at the candidate
  std::size_t lastOffset = 0;   // from the candidate to the window's last byte
  // The possible bytes, repeated up to setSize entries so that kernels test a fixed number.
  std::array<char, kMaxSetSize> first{};
  std::array<char, kMaxSetSize> last{};
  std::size_t setSize = 2;  // 2, 4 or 8
  bool everything = false;  // the empty needle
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
