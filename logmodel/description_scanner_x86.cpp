// The x86 kernels of the Description scan: SSE2, which every x86-64 processor has, and AVX2.
#include <immintrin.h>

#include <cstring>

#include "logmodel/description_scan_plan.h"

namespace pelmora {

namespace {

// Every field is scanned in blocks from offset 0 towards this width. The scan stops earlier, at
// the block that holds the first NUL or at the first verified match.
constexpr std::size_t kWidth = LogRecord::kDescriptionWidth;

// Two 32-bit movemask results as one 64-bit mask.
inline uint64_t Bits64(int low, int high) {
  // Each half is cast to uint32_t first so that a negative movemask result does not sign-extend
  // into the upper 32 bits. For example, low = -1 gives 0x00000000FFFFFFFF rather than all ones.
  return static_cast<uint64_t>(static_cast<uint32_t>(low)) |
         static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32;
}

// Bits of the positions before the first NUL of a block whose NUL bits are `nul`.
inline uint64_t BeforeFirst(uint64_t nul) {
  // nul & (0 - nul) keeps only the lowest set bit, and subtracting 1 turns it into all the bits
  // below it. For example, nul = 0b01000 gives 0b00111, which covers positions 0 to 2. With no NUL
  // in the block, every position counts.
  return nul ? (nul & (0 - nul)) - 1 : ~uint64_t{0};
}

// The first candidate of `candidates` that verifies.
inline bool AnyVerifies(uint64_t candidates, const ScanPlan& plan, const char* field,
                        const char* block) {
  // candidates &= candidates - 1 clears the lowest bit, so positions are tried from the lowest
  // upwards. __builtin_ctzll gives that position's offset within the block.
  for (; candidates != 0; candidates &= candidates - 1) {
    if (VerifyCandidate(plan, field, block + __builtin_ctzll(candidates))) {
      return true;
    }
  }
  return false;
}

// Broadcasts each of the plan's N first and last bytes into a full register once per call, so the
// per-block work is only compares, ORs and one AND.
template <std::size_t N>
struct Sse2Sets {
  __m128i first[N];
  __m128i last[N];
  explicit Sse2Sets(const ScanPlan& plan) {
    for (std::size_t i = 0; i < N; ++i) {
      first[i] = _mm_set1_epi8(plan.first[i]);
      last[i] = _mm_set1_epi8(plan.last[i]);
    }
  }
  // A lane is all ones when the byte equals any of the N set bytes. This costs N compares and N-1
  // ORs.
  static __m128i AnyOf(__m128i bytes, const __m128i* set) {
    __m128i hit = _mm_cmpeq_epi8(bytes, set[0]);
    for (std::size_t i = 1; i < N; ++i) {
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, set[i]));
    }
    return hit;
  }
};

// kProbeAtStart: the `first` byte is the candidate's own, which the NUL test loads anyway.
template <std::size_t N, bool kProbeAtStart>
void ScanSse2(const char* firstField, std::size_t stride, std::size_t count, uint8_t* results,
              const ScanPlan& plan) {
  const Sse2Sets<N> sets(plan);
  const __m128i zero = _mm_setzero_si128();
  const std::size_t firstOffset = kProbeAtStart ? 0 : plan.firstOffset;
  const std::size_t lastOffset = plan.lastOffset;
  // Field k starts k * stride bytes after the first. results[k] becomes 1 when the field holds a
  // verified match and 0 otherwise.
  for (std::size_t k = 0; k < count; ++k) {
    const char* field = firstField + k * stride;
    uint8_t found = 0;
    for (std::size_t offset = 0; offset < kWidth && !found; offset += 16) {
      const char* block = field + offset;
      const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
      // Lane i of probe holds the byte at firstOffset from position i, and lane i of tail holds
      // the byte at lastOffset. A position is a candidate only when both bytes fall in their sets.
      const __m128i probe =
          kProbeAtStart ? head
                        : _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + firstOffset));
      const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + lastOffset));
      // NUL bits come from head only, that is, from the candidate start positions themselves. Only
      // 16 bits are set, so the upper bits stay zero.
      const uint64_t nul = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, zero)));
      const __m128i hits =
          _mm_and_si128(Sse2Sets<N>::AnyOf(probe, sets.first), Sse2Sets<N>::AnyOf(tail, sets.last));
      // Candidates at or after the first NUL are dropped, because no match can start past the end
      // of the text.
      const uint64_t candidates = static_cast<uint32_t>(_mm_movemask_epi8(hits)) & BeforeFirst(nul);
      found = candidates != 0 && AnyVerifies(candidates, plan, field, block);
      // After a block with a NUL the field is done even when nothing verified, since later blocks
      // lie past the text.
      if (nul != 0) {
        break;
      }
    }
    results[k] = found;
  }
}

// Only the AVX2 members carry target("avx2"), so the file itself needs no AVX2 switch. These
// members may run only where SimdKernelSupported reports AVX2.
template <std::size_t N>
struct Avx2Sets {
  __m256i first[N];
  __m256i last[N];
  __attribute__((target("avx2"))) explicit Avx2Sets(const ScanPlan& plan) {
    for (std::size_t i = 0; i < N; ++i) {
      first[i] = _mm256_set1_epi8(plan.first[i]);
      last[i] = _mm256_set1_epi8(plan.last[i]);
    }
  }
  __attribute__((target("avx2"))) static __m256i AnyOf(__m256i bytes, const __m256i* set) {
    __m256i hit = _mm256_cmpeq_epi8(bytes, set[0]);
    for (std::size_t i = 1; i < N; ++i) {
      hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(bytes, set[i]));
    }
    return hit;
  }
};

// 64 bytes per step, so that the usual short description takes one step and one well-predicted
// branch.
template <std::size_t N, bool kProbeAtStart>
__attribute__((target("avx2"))) void ScanAvx2(const char* firstField, std::size_t stride,
                                              std::size_t count, uint8_t* results,
                                              const ScanPlan& plan) {
  const Avx2Sets<N> sets(plan);
  const __m256i zero = _mm256_setzero_si256();
  const std::size_t firstOffset = kProbeAtStart ? 0 : plan.firstOffset;
  const std::size_t lastOffset = plan.lastOffset;
  for (std::size_t k = 0; k < count; ++k) {
    const char* field = firstField + k * stride;
    uint8_t found = 0;
    for (std::size_t offset = 0; offset < kWidth && !found; offset += 64) {
      const char* block = field + offset;
      // Two 32-byte halves make one 64-byte block. Bit i of the combined masks stands for byte i
      // of the block, with the second half in bits 32 to 63.
      const __m256i head0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
      const __m256i head1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
      const __m256i probe0 =
          kProbeAtStart ? head0
                        : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + firstOffset));
      const __m256i probe1 =
          kProbeAtStart
              ? head1
              : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 + firstOffset));
      const __m256i tail0 =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + lastOffset));
      const __m256i tail1 =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 + lastOffset));
      const uint64_t nul = Bits64(_mm256_movemask_epi8(_mm256_cmpeq_epi8(head0, zero)),
                                  _mm256_movemask_epi8(_mm256_cmpeq_epi8(head1, zero)));
      const __m256i hits0 = _mm256_and_si256(Avx2Sets<N>::AnyOf(probe0, sets.first),
                                             Avx2Sets<N>::AnyOf(tail0, sets.last));
      const __m256i hits1 = _mm256_and_si256(Avx2Sets<N>::AnyOf(probe1, sets.first),
                                             Avx2Sets<N>::AnyOf(tail1, sets.last));
      const uint64_t candidates =
          Bits64(_mm256_movemask_epi8(hits0), _mm256_movemask_epi8(hits1)) & BeforeFirst(nul);
      found = candidates != 0 && AnyVerifies(candidates, plan, field, block);
      if (nul != 0) {
        break;
      }
    }
    results[k] = found;
  }
}

// The kernel for the plan's set size and first probe is chosen per call; the choice is one
// predictable branch per batch of fields.
template <template <std::size_t, bool> class Kernel>
void ForPlan(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
             const ScanPlan& plan) {
  // A set size of 2 or 4 selects that kernel, and any other value takes the 8-byte one. A plan
  // whose firstOffset is 0 reuses the NUL-test load as its probe.
  const bool atStart = plan.firstOffset == 0;
  switch (plan.setSize) {
    case 2:
      return atStart ? Kernel<2, true>::Scan(first, stride, count, results, plan)
                     : Kernel<2, false>::Scan(first, stride, count, results, plan);
    case 4:
      return atStart ? Kernel<4, true>::Scan(first, stride, count, results, plan)
                     : Kernel<4, false>::Scan(first, stride, count, results, plan);
    default:
      return atStart ? Kernel<8, true>::Scan(first, stride, count, results, plan)
                     : Kernel<8, false>::Scan(first, stride, count, results, plan);
  }
}

// Wraps the function template in a class template so that ForPlan can take it as a template
// template parameter.
template <std::size_t N, bool kProbeAtStart>
struct Sse2Kernel {
  static void Scan(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
                   const ScanPlan& plan) {
    ScanSse2<N, kProbeAtStart>(first, stride, count, results, plan);
  }
};

template <std::size_t N, bool kProbeAtStart>
struct Avx2Kernel {
  static void Scan(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
                   const ScanPlan& plan) {
    ScanAvx2<N, kProbeAtStart>(first, stride, count, results, plan);
  }
};

// Has the ScanManyFunction signature, and SimdScanKernel hands its address to callers.
void Sse2(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
          const ScanPlan& plan) {
  ForPlan<Sse2Kernel>(first, stride, count, results, plan);
}

void Avx2(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
          const ScanPlan& plan) {
  ForPlan<Avx2Kernel>(first, stride, count, results, plan);
}

}  // namespace

// Yields null when the running processor lacks the kernel's instruction set or the kernel is not
// an x86 one, so a caller can fall back to another scan.
ScanManyFunction SimdScanKernel(ScanKernel kernel) {
  if (!SimdKernelSupported(kernel)) {
    return nullptr;
  }
  switch (kernel) {
    case ScanKernel::kAvx2:
      return &Avx2;
    case ScanKernel::kSse2:
      return &Sse2;
    default:
      return nullptr;
  }
}

bool SimdKernelSupported(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::kSse2:
      // __builtin_cpu_supports asks the running processor, not the build target.
      return __builtin_cpu_supports("sse2");
    case ScanKernel::kAvx2:
      return __builtin_cpu_supports("avx2");
    default:
      return false;
  }
}

}  // namespace pelmora
