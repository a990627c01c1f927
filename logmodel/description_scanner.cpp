#include "logmodel/description_scanner.h"

#include <array>
#include <cstring>

#include "logmodel/text_case.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELMORA_SCANNER_X86 1
#else
#define PELMORA_SCANNER_X86 0
#endif

namespace pelmora {

namespace {

constexpr std::size_t kWidth = LogRecord::kDescriptionWidth;
constexpr uint8_t kFound = DescriptionScanner::kFoundBit;
constexpr uint8_t kNonAscii = DescriptionScanner::kNonAsciiBit;

constexpr char UpperOf(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Bit i set for every i < n.
constexpr uint64_t LowBits(std::size_t n) {
  return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

// Of the positions offset, offset + 1, ..., those at which the whole needle still fits into the
// field, as bits from bit 0.
constexpr uint64_t FittingStarts(std::size_t offset, std::size_t needleSize) {
  const std::size_t lastStart = kWidth - needleSize;
  return offset > lastStart ? 0 : LowBits(lastStart - offset + 1);
}

// Two 32-bit movemask results as one 64-bit mask.
constexpr uint64_t Avx2Bits(int low, int high) {
  return static_cast<uint64_t>(static_cast<uint32_t>(low)) |
         static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32;
}

// Bits of the positions before the first NUL of a block whose NUL bits are `nul`.
constexpr uint64_t BeforeFirst(uint64_t nul) {
  return nul ? (nul & (0 - nul)) - 1 : ~uint64_t{0};
}

}  // namespace

struct DescriptionScanKernels {
  static uint8_t ScalarField(const char* field, const DescriptionScanner& s) {
    const void* nul = std::memchr(field, 0, kWidth);
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : kWidth;
    const std::size_t n = s.needle_.size();
    for (std::size_t i = 0; i + n <= length; ++i) {
      if (AsciiFold(field[i]) == s.first_ && s.VerifyAt(field + i)) {
        return kFound;
      }
    }
    for (std::size_t i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(field[i]) >= 0x80) {
        return kNonAscii;
      }
    }
    return 0;
  }

  static void Scalar(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
                     const DescriptionScanner& s) {
    for (std::size_t k = 0; k < count; ++k) {
      results[k] = ScalarField(first + k * stride, s);
    }
  }

  static void Everything(const char*, std::size_t, std::size_t count, uint8_t* results,
                         const DescriptionScanner&) {
    std::memset(results, kFound, count);
  }

#if PELMORA_SCANNER_X86
  // 16 bytes per step: the SSE2 every x86-64 processor has.
  static void Sse2(const char* first, std::size_t stride, std::size_t count, uint8_t* results,
                   const DescriptionScanner& s) {
    const std::size_t n = s.needle_.size();
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstLower = _mm_set1_epi8(s.first_);
    const __m128i firstUpper = _mm_set1_epi8(s.firstUpper_);
    const __m128i lastLower = _mm_set1_epi8(s.last_);
    const __m128i lastUpper = _mm_set1_epi8(s.lastUpper_);
    for (std::size_t k = 0; k < count; ++k) {
      const char* field = first + k * stride;
      uint8_t result = 0;
      for (std::size_t offset = 0; offset < kWidth; offset += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + offset));
        const __m128i tail =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + offset + n - 1));
        const uint64_t nul = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, zero)));
        const uint64_t beforeNul = BeforeFirst(nul);
        const __m128i firstHit =
            _mm_or_si128(_mm_cmpeq_epi8(head, firstLower), _mm_cmpeq_epi8(head, firstUpper));
        const __m128i lastHit =
            _mm_or_si128(_mm_cmpeq_epi8(tail, lastLower), _mm_cmpeq_epi8(tail, lastUpper));
        uint64_t candidates =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit))) & beforeNul &
            FittingStarts(offset, n);
        for (; candidates != 0; candidates &= candidates - 1) {
          if (s.VerifyAt(field + offset + __builtin_ctzll(candidates))) {
            result = kFound;
            break;
          }
        }
        if (result == kFound) {
          break;
        }
        if (static_cast<uint32_t>(_mm_movemask_epi8(head)) & beforeNul) {
          result = kNonAscii;
        }
        if (nul != 0) {
          break;
        }
      }
      results[k] = result;
    }
  }

  // 64 bytes per step, so that the usual short description takes one step and one well-predicted
  // branch.
  __attribute__((target("avx2"))) static void Avx2(const char* first, std::size_t stride,
                                                   std::size_t count, uint8_t* results,
                                                   const DescriptionScanner& s) {
    const std::size_t n = s.needle_.size();
    const __m256i zero = _mm256_setzero_si256();
    const __m256i firstLower = _mm256_set1_epi8(s.first_);
    const __m256i firstUpper = _mm256_set1_epi8(s.firstUpper_);
    const __m256i lastLower = _mm256_set1_epi8(s.last_);
    const __m256i lastUpper = _mm256_set1_epi8(s.lastUpper_);
    for (std::size_t k = 0; k < count; ++k) {
      const char* field = first + k * stride;
      uint8_t result = 0;
      for (std::size_t offset = 0; offset < kWidth; offset += 64) {
        const char* block = field + offset;
        const __m256i head0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i head1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        const __m256i tail0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + n - 1));
        const __m256i tail1 =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 + n - 1));
        const uint64_t nul = Avx2Bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(head0, zero)),
                                      _mm256_movemask_epi8(_mm256_cmpeq_epi8(head1, zero)));
        const uint64_t beforeNul = BeforeFirst(nul);
        const __m256i hits0 =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(head0, firstLower),
                                             _mm256_cmpeq_epi8(head0, firstUpper)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(tail0, lastLower),
                                             _mm256_cmpeq_epi8(tail0, lastUpper)));
        const __m256i hits1 =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(head1, firstLower),
                                             _mm256_cmpeq_epi8(head1, firstUpper)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(tail1, lastLower),
                                             _mm256_cmpeq_epi8(tail1, lastUpper)));
        uint64_t candidates = Avx2Bits(_mm256_movemask_epi8(hits0), _mm256_movemask_epi8(hits1)) &
                              beforeNul & FittingStarts(offset, n);
        for (; candidates != 0; candidates &= candidates - 1) {
          if (s.VerifyAt(block + __builtin_ctzll(candidates))) {
            result = kFound;
            break;
          }
        }
        if (result == kFound) {
          break;
        }
        if (Avx2Bits(_mm256_movemask_epi8(head0), _mm256_movemask_epi8(head1)) & beforeNul) {
          result = kNonAscii;
        }
        if (nul != 0) {
          break;
        }
      }
      results[k] = result;
    }
  }
#endif
};

DescriptionScanner::DescriptionScanner(std::string_view needle, Kernel kernel)
    : needle_(needle.substr(0, kWidth)) {
  if (needle_.empty()) {
    scanMany_ = &DescriptionScanKernels::Everything;  // every text contains the empty needle
    return;
  }
  first_ = needle_.front();
  firstUpper_ = UpperOf(first_);
  last_ = needle_.back();
  lastUpper_ = UpperOf(last_);
  if (!KernelSupported(kernel)) {
    kernel = Kernel::kScalar;
  }
  switch (kernel) {
#if PELMORA_SCANNER_X86
    case Kernel::kAvx2:
      scanMany_ = &DescriptionScanKernels::Avx2;
      break;
    case Kernel::kSse2:
      scanMany_ = &DescriptionScanKernels::Sse2;
      break;
#endif
    default:
      scanMany_ = &DescriptionScanKernels::Scalar;
      break;
  }
}

DescriptionScanner::Kernel DescriptionScanner::BestKernel() {
  if (KernelSupported(Kernel::kAvx2)) {
    return Kernel::kAvx2;
  }
  return KernelSupported(Kernel::kSse2) ? Kernel::kSse2 : Kernel::kScalar;
}

bool DescriptionScanner::KernelSupported(Kernel kernel) {
  switch (kernel) {
    case Kernel::kScalar:
      return true;
#if PELMORA_SCANNER_X86
    case Kernel::kSse2:
      return __builtin_cpu_supports("sse2");
    case Kernel::kAvx2:
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

DescriptionScanner::Result DescriptionScanner::Scan(const char* field) const {
  uint8_t bits = 0;
  ScanMany(field, kWidth, 1, &bits);
  return {(bits & kFoundBit) != 0, (bits & kNonAsciiBit) != 0};
}

DescriptionScanner::Result DescriptionScanner::ScanBounded(const char* field) const {
  // Zeros after the copy read like the end of the text, so the fast kernels stay in bounds.
  alignas(32) std::array<char, 2 * kWidth> padded{};
  std::memcpy(padded.data(), field, kWidth);
  return Scan(padded.data());
}

bool DescriptionScanner::VerifyAt(const char* start) const {
  // The needle holds no NUL, so a candidate that runs into the terminator fails here.
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (AsciiFold(start[i]) != needle_[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace pelmora
