#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "logmodel/log_record.h"

namespace pelmora {

// Looks for a lower-case needle in Description fields, folding A-Z on the fly, with a SIMD
// prefilter on the needle's first and last byte. It answers for the ASCII fold only; whether that
// equals the locale's lower case is the caller's question, which `nonAscii` helps to answer.
class DescriptionScanner {
 public:
  enum class Kernel { kScalar, kSse2, kAvx2 };

  struct Result {
    bool found = false;     // the folded text before the field's NUL contains the needle
    bool nonAscii = false;  // the text holds a byte >= 0x80; reliable only when !found
  };

  // `needle`: at most kDescriptionWidth bytes, no NUL. An unsupported kernel falls back to kScalar.
  DescriptionScanner(std::string_view needle, Kernel kernel = BestKernel());

  static Kernel BestKernel();
  static bool KernelSupported(Kernel kernel);

  // Bits of the results ScanMany writes.
  static constexpr uint8_t kFoundBit = 1;     // Result::found
  static constexpr uint8_t kNonAsciiBit = 2;  // Result::nonAscii

  // Scans the field at `field`; may read up to ReadSlack() bytes after the field's end.
  Result Scan(const char* field) const;
  // Scans `count` fields `stride` bytes apart, writing one result per field into `results`; may
  // read up to ReadSlack() bytes after each field.
  void ScanMany(const char* firstField, std::size_t stride, std::size_t count,
                uint8_t* results) const {
    scanMany_(firstField, stride, count, results, *this);
  }
  // Scans the field without reading past it (for the last record of a mapping).
  Result ScanBounded(const char* field) const;
  std::size_t ReadSlack() const { return needle_.empty() ? 0 : needle_.size() - 1; }

 private:
  using ScanManyFunction = void (*)(const char* firstField, std::size_t stride, std::size_t count,
                                    uint8_t* results, const DescriptionScanner& scanner);
  friend struct DescriptionScanKernels;

  bool VerifyAt(const char* start) const;

  std::string needle_;
  char first_ = 0;
  char firstUpper_ = 0;
  char last_ = 0;
  char lastUpper_ = 0;
  ScanManyFunction scanMany_ = nullptr;
};

}  // namespace pelmora
