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

constexpr char UpperOf(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Bit i set for every i < n (n <= 32).
constexpr uint32_t LowBits(std::size_t n) {
  return n >= 32 ? ~0u : (1u << n) - 1u;
}

// Positions in [offset, offset + 32) at which the whole needle still fits into the field.
constexpr uint32_t FittingStarts(std::size_t offset, std::size_t needleSize) {
  const std::size_t lastStart = kWidth - needleSize;
  return offset > lastStart ? 0u : LowBits(lastStart - offset + 1);
}

}  // namespace

struct DescriptionScanKernels {
  static DescriptionScanner::Result Scalar(const char* field, const DescriptionScanner& s) {
    const void* nul = std::memchr(field, 0, kWidth);
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : kWidth;
    DescriptionScanner::Result result;
    for (std::size_t i = 0; i < length; ++i) {
      result.nonAscii |= static_cast<unsigned char>(field[i]) >= 0x80;
    }
    const std::size_t n = s.needle_.size();
    for (std::size_t i = 0; i + n <= length; ++i) {
      if (AsciiFold(field[i]) == s.first_ && s.VerifyAt(field + i)) {
        result.found = true;
        break;
      }
    }
    return result;
  }

#if PELMORA_SCANNER_X86
  static DescriptionScanner::Result Sse2(const char* field, const DescriptionScanner& s) {
    const std::size_t n = s.needle_.size();
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_set1_epi8(s.first_);
    const __m128i firstUpper = _mm_set1_epi8(s.firstUpper_);
    const __m128i last = _mm_set1_epi8(s.last_);
    const __m128i lastUpper = _mm_set1_epi8(s.lastUpper_);
    uint32_t nonAscii = 0;
    for (std::size_t offset = 0; offset < kWidth; offset += 16) {
      const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + offset));
      const __m128i tail =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + offset + n - 1));
      const uint32_t nul = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, zero)));
      const uint32_t beforeNul = nul ? (nul & (0u - nul)) - 1u : 0xFFFFu;
      const __m128i firstHit =
          _mm_or_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(head, firstUpper));
      const __m128i lastHit =
          _mm_or_si128(_mm_cmpeq_epi8(tail, last), _mm_cmpeq_epi8(tail, lastUpper));
      uint32_t candidates =
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit))) & beforeNul &
          FittingStarts(offset, n);
      while (candidates != 0) {
        if (s.VerifyAt(field + offset + __builtin_ctz(candidates))) {
          return {true, nonAscii != 0};
        }
        candidates &= candidates - 1;
      }
      nonAscii |= static_cast<uint32_t>(_mm_movemask_epi8(head)) & beforeNul;
      if (nul != 0) {
        break;
      }
    }
    return {false, nonAscii != 0};
  }

  __attribute__((target("avx2"))) static DescriptionScanner::Result Avx2(
      const char* field, const DescriptionScanner& s) {
    const std::size_t n = s.needle_.size();
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first = _mm256_set1_epi8(s.first_);
    const __m256i firstUpper = _mm256_set1_epi8(s.firstUpper_);
    const __m256i last = _mm256_set1_epi8(s.last_);
    const __m256i lastUpper = _mm256_set1_epi8(s.lastUpper_);
    uint32_t nonAscii = 0;
    for (std::size_t offset = 0; offset < kWidth; offset += 32) {
      const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(field + offset));
      const __m256i tail =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(field + offset + n - 1));
      const uint32_t nul =
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(head, zero)));
      const uint32_t beforeNul = nul ? (nul & (0u - nul)) - 1u : ~0u;
      const __m256i firstHit =
          _mm256_or_si256(_mm256_cmpeq_epi8(head, first), _mm256_cmpeq_epi8(head, firstUpper));
      const __m256i lastHit =
          _mm256_or_si256(_mm256_cmpeq_epi8(tail, last), _mm256_cmpeq_epi8(tail, lastUpper));
      uint32_t candidates =
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(firstHit, lastHit))) &
          beforeNul & FittingStarts(offset, n);
      while (candidates != 0) {
        if (s.VerifyAt(field + offset + __builtin_ctz(candidates))) {
          return {true, nonAscii != 0};
        }
        candidates &= candidates - 1;
      }
      nonAscii |= static_cast<uint32_t>(_mm256_movemask_epi8(head)) & beforeNul;
      if (nul != 0) {
        break;
      }
    }
    return {false, nonAscii != 0};
  }
#endif
};

DescriptionScanner::DescriptionScanner(std::string_view needle, Kernel kernel)
    : needle_(needle.substr(0, kWidth)) {
  if (needle_.empty()) {
    // Every text contains the empty needle.
    scan_ = [](const char*, const DescriptionScanner&) { return Result{true, false}; };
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
      scan_ = &DescriptionScanKernels::Avx2;
      break;
    case Kernel::kSse2:
      scan_ = &DescriptionScanKernels::Sse2;
      break;
#endif
    default:
      scan_ = &DescriptionScanKernels::Scalar;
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
